#include "render/screen_buffer.h"

#include <string_view>

FrameTarget SetUpFrameTarget() {
    FrameTarget target{std::make_unique<ScreenBuffer>(), 0};
    target.screen = CreateScreen();
    ActivateScreen(target.screen);
    return target;
}

void PresentFrame(ScreenBuffer& buffer, ScreenHandle screen) {
    // The frame ends in a 0 like a text, so its bottom-right cell always shows empty, whatever
    // the column pass wrote there.
    buffer[kScreenCells - 1] = 0;
    WriteScreen(screen, buffer.data(), kScreenCells);
}

int BoundedPrint(char16_t* destination, int capacity, const char16_t* text) {
    const std::u16string_view view(text);
    if (capacity <= 0) {
        return -1;
    }
    if (view.size() >= static_cast<std::size_t>(capacity)) {
        destination[0] = 0;
        return -1;
    }
    view.copy(destination, view.size());
    destination[view.size()] = 0;
    return static_cast<int>(view.size());
}
