// The stand-in help viewer: a window of its own that shows the HTML help document, or says
// why there is none to show.
#include "qtbackend.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>

namespace {

QPointer<QTextBrowser> g_viewer;

const char* const kDefaultTitle = "ペルモラの遊び方";

} // namespace

namespace backend {

void ShowHelp(const std::string& document, const std::string& message) {
    qtbackend::EnsureReady();
    if (!g_viewer) {
        g_viewer = new QTextBrowser;
        g_viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        g_viewer->resize(640, 520);
    }
    QString title;
    if (!document.empty()) {
        const QUrl source = QUrl::fromLocalFile(QFile::decodeName(document.c_str()));
        // The same source again may follow a message: read it anew.
        if (g_viewer->source() == source)
            g_viewer->reload();
        else
            g_viewer->setSource(source);
        title = g_viewer->documentTitle();
    } else {
        g_viewer->setPlainText(QString::fromStdString(message));
    }
    g_viewer->setWindowTitle(title.isEmpty() ? QString::fromUtf8(kDefaultTitle) : title);
    g_viewer->show();
    g_viewer->activateWindow();
}

// The viewer never reports to the core, so it is never inside a handler that calls it and can
// go at once.
void CloseHelp() {
    delete g_viewer.data();
}

} // namespace backend
