/*
 * Runs the title loop. Each frame turns the shared player's heading by elapsed time, checks ENTER
 * and then ESC, casts the level in title mode and palette, prints the title text and presents.
 * Returning on ENTER leaves thePlayer's heading turned, and SetUpGame later resets its position
 * and heading.
 */
#include "game/title_screen.h"

#include "game/column_pass.h"
#include "game/frame_clock.h"
#include "game/key_queries.h"
#include "game/player_state.h"
#include "platform/platform.h"
#include "render/screen_buffer.h"

// Row 0: "Gloomhall: Descent" and 102 blanks; row 1: 120 blanks; row 2: "Press ENTER to start".
const char16_t kTitleScreenText[] =
    u"Gloomhall: Descent                                          "
    u"                                                            "
    u"                                                            "
    u"                                                            "
    u"Press ENTER to start";

void RunTitleScreen(LevelMap map) {
    FrameTarget target = SetUpFrameTarget();
    FrameClock clock = StartFrameClock();
    for (;;) {
        const float dt = NextFrameTime(clock);
        thePlayer.heading = thePlayer.heading + dt * kTitleTurnRate;
        if (KeyNonzero(kKeyEnter)) {
            return;
        }
        if (KeyNonzero(kKeyEscape)) {
            EndProcess(0);
        }
        DrawColumnPass(*target.buffer, map, thePlayer, CastMode::Title, ShadePalette::Title);
        // The text is printed after the column pass, so it lies over the view's top cells.
        BoundedPrint(target.buffer->data(), kTitleTextCapacity, kTitleScreenText);
        PresentFrame(*target.buffer, target.screen);
    }
}
