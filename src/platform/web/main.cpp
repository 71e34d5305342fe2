// gloomhall-web: the game in a browser page. The page calls main once the player has pressed a
// key or clicked (the browser plays no sound before that), and again to play once more after
// the game ended; main runs on a thread of its own.
#include "flow/entry.h"
#include "platform/process_end.h"
#include "platform/web/web_backend.h"

int main() {
    web::ResetForNewGame(web::Backend());
    ClaimSeamThread();
    RunGloomhall();
}
