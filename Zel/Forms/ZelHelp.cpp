/*
 * Holds the installed manual in a static slot, creates one help window lazily, and installs an
 * application-wide event filter that turns a plain F1 press into ShowZelHelpFor on the receiving
 * widget. Page lookup walks from the widget up its parents, then the window's visible parts, then
 * the window itself, asking the manual by class names with the most derived first. Every display
 * goes through showHelpWindow, which sets the window's modality to match whether a modal dialog is
 * open.
 */
#include "Zel/Forms/ZelHelp.h"

#include "Zel/Forms/FormZelHelp.h"
#include "Zel/Forms/ZelManual.h"
#include "Zel/Forms/ZelProcessWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <memory>

namespace {
std::unique_ptr<TZelManual>& manualSlot() {
    static std::unique_ptr<TZelManual> manual;
    return manual;
}

// The class of the widget and its base classes, the most derived first.
QStringList classNames(const QWidget* widget) {
    // For a QPushButton this gives QPushButton, QAbstractButton, QWidget, QObject.
    QStringList names;
    for (const QMetaObject* meta = widget->metaObject(); meta; meta = meta->superClass())
        names << QString::fromLatin1(meta->className());
    return names;
}

class THelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The key reaches the window system's window first and then the
        // focused widget of the window in front: that widget is asked.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only F1 without modifiers is taken; returning true keeps it from the widget. Any
            // other key passes on.
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
                ShowZelHelpFor(widget);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void showHelpWindow(TFormZelHelp& window) {
    // A modal dialog blocks every other window: the help opens modal over it then.
    QWidget* modal = QApplication::activeModalWidget();
    // The help window itself being the active modal widget does not count, or it would stay modal
    // over nothing.
    const Qt::WindowModality modality = modal && modal != &window ? Qt::ApplicationModal : Qt::NonModal;
    // Changing modality on a visible window has no effect until it is hidden and shown again,
    // hence the hide first.
    if (window.windowModality() != modality) {
        window.hide();
        window.setWindowModality(modality);
    }
    window.show();
    window.raise();
    window.activateWindow();
}
}  // namespace

void InstallZelHelp(const QString& folder) {
    manualSlot() = std::make_unique<TZelManual>(folder);
    // A second InstallZelHelp replaces the manual, but the filter is installed only once.
    static QPointer<THelpKey> key;
    if (!key) {
        key = new THelpKey(qApp);
        qApp->installEventFilter(key);
    }
}

const TZelManual& ZelManual() {
    // Empty manual, returned before InstallZelHelp is called.
    static const TZelManual none{QString()};
    return manualSlot() ? *manualSlot() : none;
}

TFormZelHelp& ZelHelpWindow() {
    // QPointer turns null if the window is deleted, and the next call then creates a new one.
    static QPointer<TFormZelHelp> window;
    if (!window) {
        window = new TFormZelHelp(ZelManual());
        KeepUntilApplicationEnds(window);
    }
    return *window;
}

void ShowZelHelpContents() {
    TFormZelHelp& window = ZelHelpWindow();
    window.ShowContents();
    showHelpWindow(window);
}

void ShowZelHelpSearch() {
    TFormZelHelp& window = ZelHelpWindow();
    window.ShowSearch();
    showHelpWindow(window);
}

QString ZelHelpPageFor(const TZelManual& manual, QWidget* widget) {
    if (!widget) return manual.StartPage();
    QWidget* window = widget->window();
    // Stops below the top-level window, which is asked last.
    for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        const QString page = manual.PageOfTopic(classNames(w));
        if (!page.isEmpty()) return page;
    }
    // findChildren also reaches widgets inside child dialogs; the window() check skips those that
    // belong to another top-level window.
    for (QWidget* part : window->findChildren<QWidget*>()) {
        if (!part->isVisible() || part->window() != window) continue;
        const QString page = manual.PageOfTopic(classNames(part));
        if (!page.isEmpty()) return page;
    }
    const QString page = manual.PageOfTopic(classNames(window));
    return page.isEmpty() ? manual.StartPage() : page;
}

void ShowZelHelpFor(QWidget* widget) {
    TFormZelHelp& help = ZelHelpWindow();
    help.ShowPage(ZelHelpPageFor(ZelManual(), widget));
    help.ShowContents();
    showHelpWindow(help);
}

// The help window's own classes select the page, through the same lookup.
void ShowZelHelpOnHelp() { ShowZelHelpFor(&ZelHelpWindow()); }
