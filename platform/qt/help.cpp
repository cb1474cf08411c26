// The stand-in help viewer: a window of its own, opened over the window that asked for it, that
// shows the HTML help document or says why there is none to show, and closes with Esc, Ctrl+W
// or its own button.
#include "qtbackend.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room between the text and the window's edges, in pixels.
constexpr int kDocumentMargin = 16;

// Not a child of the window it opens over, so it stays usable while that window's dialogs
// run. Closing only hides it: the next WinHelp shows it again.
class HelpViewer : public QDialog {
public:
    HelpViewer() {
        setAttribute(Qt::WA_DeleteOnClose, false);
        setModal(false);
        setSizeGripEnabled(true);
        text = new QTextBrowser(this);
        text->setOpenExternalLinks(false);
        // The document's own fonts are proportional; what it does not say is set in the
        // system's proportional font, never in the dialog font, whose Latin letters are all one
        // width.
        text->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        QObject::connect(text, &QTextBrowser::sourceChanged, text,
                         [this] { text->document()->setDocumentMargin(kDocumentMargin); });
        auto* close = new QPushButton(QString::fromUtf8("閉じる"), this);
        close->setAutoDefault(false);
        QObject::connect(close, &QPushButton::clicked, this, &QDialog::close);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(close);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text, 1);
        layout->addLayout(buttons);
        resize(640, 520);
    }
    QTextBrowser* text;
    QPointer<QWidget> over; // the window it was opened over

    // Hidden while it has the keyboard, it hands the keyboard back to the window it was opened
    // over: without a window manager nobody else would.
    void setVisible(bool visible) override {
        const bool handBack = !visible && isActiveWindow() && over && over->isVisible();
        QDialog::setVisible(visible);
        if (handBack) over->window()->activateWindow();
    }

protected:
    // Esc is the dialog's own; Ctrl+W closes it as it closes a document window.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Close) ||
            (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier)) {
            close();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

QPointer<HelpViewer> g_viewer;

// Centred over the owner's frame and kept on the owner's screen. A viewer not yet shown has no
// frame: it is taken to get one like the owner's. move() places the frame's corner.
void PlaceOver(QWidget& viewer, const QWidget& owner) {
    const QRect over = owner.frameGeometry();
    const QSize frame = viewer.isVisible() ? viewer.frameGeometry().size() - viewer.size()
                                           : over.size() - owner.size();
    QRect place(QPoint(0, 0), viewer.size() + frame);
    place.moveCenter(over.center());
    if (const QScreen* screen = owner.screen()) {
        const QRect room = screen->availableGeometry();
        place.moveRight(std::min(place.right(), room.right()));
        place.moveBottom(std::min(place.bottom(), room.bottom()));
        place.moveLeft(std::max(place.left(), room.left()));
        place.moveTop(std::max(place.top(), room.top()));
    }
    viewer.move(place.topLeft());
}

} // namespace

namespace backend {

void ShowHelp(HWND owner, const std::string& document, const std::string& message) {
    qtbackend::EnsureReady();
    if (!g_viewer) g_viewer = new HelpViewer;
    QTextBrowser* text = g_viewer->text;
    QString title;
    if (!document.empty()) {
        const QUrl source = QUrl::fromLocalFile(QFile::decodeName(document.c_str()));
        // The same source again may follow a message: read it anew.
        if (text->source() == source)
            text->reload();
        else
            text->setSource(source);
        title = text->documentTitle();
    } else {
        text->setPlainText(QString::fromStdString(message));
    }
    text->document()->setDocumentMargin(kDocumentMargin);
    if (title.isEmpty() && g_programIdentity.helpTitle)
        title = QString::fromUtf8(g_programIdentity.helpTitle);
    g_viewer->setWindowTitle(title);
    text->setAccessibleName(title);
    // A viewer already on the screen stays where the user put it.
    if (!g_viewer->isVisible()) {
        g_viewer->over = owner ? qtbackend::Lookup(owner) : nullptr;
        if (QWidget* window = g_viewer->over) {
            // Its size as shown: the layout may grow it to fit the button and the text.
            g_viewer->ensurePolished();
            g_viewer->layout()->activate();
            PlaceOver(*g_viewer, *window);
        }
    }
    g_viewer->show();
    g_viewer->raise();
    g_viewer->activateWindow();
}

// The viewer never reports to the core, so it is never inside a handler that calls it and can
// go at once.
void CloseHelp() {
    delete g_viewer.data();
}

} // namespace backend
