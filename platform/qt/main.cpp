// The program's entry point on Qt: a check that a desktop can be reached, the application, then
// WinMain with the arguments joined into a command line, as `WinMain` expects them.
#include "qtbackend.h"

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A value from the environment shown in the one-line message: control bytes would break the
// line or drive the terminal.
std::string Printable(const std::string& value) {
    std::string shown;
    for (const char c : value) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return shown;
}

// A compositor listens on a Unix socket: WAYLAND_DISPLAY names it inside XDG_RUNTIME_DIR, or
// gives its whole path.
bool WaylandAnswers(const std::string& name) {
    const std::string path = name[0] == '/' ? name : Variable("XDG_RUNTIME_DIR") + "/" + name;
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path || path[0] != '/') return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// The probe's connection stays open until Qt has its own: an X server whose last client leaves
// resets, and refuses the next client for that moment.
xcb_connection_t* g_probe = nullptr;

bool X11Answers(const std::string& name) {
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        g_probe = connection;
        return true;
    }
    xcb_disconnect(connection);
    return false;
}

// Without any desktop Qt would abort with a message for developers. Returns true when one of
// the desktops Qt would try answers, or when another Qt platform is asked for by name; else
// writes one line, in Japanese and in English, saying which variables were looked at.
bool DesktopReachable() {
    const std::string platform = Variable("QT_QPA_PLATFORM");
    const bool wayland = platform.empty() || platform.find("wayland") != std::string::npos;
    const bool x11 = platform.empty() || platform.find("xcb") != std::string::npos;
    if (!wayland && !x11) return true;
    std::string japanese, english;
    const auto look = [&](const char* variable, bool (*answers)(const std::string&)) {
        const std::string value = Variable(variable);
        if (!value.empty() && answers(value)) return true;
        if (!japanese.empty()) {
            japanese += "、";
            english += ", ";
        }
        const std::string named = std::string(variable) + "=" + Printable(value);
        japanese += value.empty() ? std::string(variable) + " が設定されていません"
                                  : named + " に接続できません";
        english +=
            value.empty() ? std::string(variable) + " is not set" : "nothing answers at " + named;
        return false;
    };
    if (wayland && look("WAYLAND_DISPLAY", WaylandAnswers)) return true;
    if (x11 && look("DISPLAY", X11Answers)) return true;
    const char* name = g_programIdentity.name ? g_programIdentity.name : "";
    std::fprintf(
        stderr,
        "%s: グラフィカルなデスクトップが必要です (%s) / %s needs a graphical desktop (%s)\n", name,
        japanese.c_str(), name, english.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (!DesktopReachable()) return 1;
    backend::Init();
    if (g_probe) xcb_disconnect(g_probe);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    // Any nonzero number serves as the one instance's handle.
    constexpr HINSTANCE kInstance = 1;
    const std::int16_t result = WinMain(kInstance, 0, commandLine.data(), SW_SHOWNORMAL);
    qtbackend::Shutdown();
    return result;
}
