// The program's resources (menus, dialog templates, icons) found by number, and the icon and
// cursor handles that stand for them.
#include "core/state.h"

using namespace core::detail;

namespace core::detail {

const ICONIMAGE* IconImage(HICON icon) {
    const auto& icons = S().icons;
    return icon >= 1 && icon <= icons.size() ? icons[icon - 1] : nullptr;
}

} // namespace core::detail

// The same icon resource always gives the same handle.
HICON LoadIcon(HINSTANCE /*instance*/, LPCSTR name) {
    if (!name || !IS_INTRESOURCE(name)) return 0;
    auto image = static_cast<const ICONIMAGE*>(FindResource(
        ResourceType::Icon, static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name))));
    if (!image) return 0;
    auto& icons = S().icons;
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (icons[i] == image) return static_cast<HICON>(i + 1);
    icons.push_back(image);
    return static_cast<HICON>(icons.size());
}

// Ours: the backend always shows its own arrow, so there is only the one cursor.
HCURSOR LoadCursor(HINSTANCE /*instance*/, LPCSTR name) {
    return name == IDC_ARROW ? 1 : 0;
}

namespace core {

const ICONIMAGE* IconResource(WORD id) {
    return static_cast<const ICONIMAGE*>(FindResource(ResourceType::Icon, id));
}

} // namespace core
