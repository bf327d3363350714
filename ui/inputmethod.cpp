#include "ui/inputmethod.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTransform>
#include <QWidget>

namespace ostrevan {

namespace {

// One for the window. Qt's line edit shows the text being composed apart from its text and tells
// no one of it: this follows the input methods' events to the entries to know what each shows.
// Qt tells the input method where the widget with the focus stands in its window when that widget
// moves within its parent or takes the focus, but not when a part around it moves: the panels
// scrolled under it, or laid out anew in a window of another size. The candidate list would then
// open where the entry stood before. So this also watches the parts round the entries.
class InputMethodFollower : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::InputMethod)
            follow(watched, static_cast<const QInputMethodEvent*>(event));
        else if (event->type() == QEvent::Move)
            tellPlaceIfInside(static_cast<const QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

    // The text being composed in the entry, as the entry shows it.
    QString compositionIn(const QObject* entry) const {
        return composing_ == entry ? composition_ : QString();
    }
    // How many texts the input methods have committed so far.
    int commits() const { return commits_; }

  private:
    void follow(QObject* entry, const QInputMethodEvent* event) {
        composing_ = entry;
        composition_ = event->preeditString();
        if (!event->commitString().isEmpty())
            ++commits_;
    }

    // As Qt does for the widget with the focus when it moves: the input method maps the cursor
    // rectangle that the widget gives through this transform into the window.
    static void tellPlaceIfInside(const QWidget* moved) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !moved->isAncestorOf(focus))
            return;
        const QPoint at = focus->mapTo(focus->window(), QPoint(0, 0));
        QInputMethod* inputMethod = QGuiApplication::inputMethod();
        inputMethod->setInputItemTransform(QTransform::fromTranslate(at.x(), at.y()));
        inputMethod->setInputItemRectangle(focus->rect());
        inputMethod->update(Qt::ImCursorRectangle | Qt::ImInputItemClipRectangle);
    }

    QPointer<QObject> composing_;
    QString composition_;
    int commits_ = 0;
};

InputMethodFollower* followerOf(const QWidget* window) {
    return window->findChild<InputMethodFollower*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void followInputMethods(QWidget* window) {
    auto* follower = new InputMethodFollower(window);
    QSet<QWidget*> around;
    for (QLineEdit* entry : window->findChildren<QLineEdit*>()) {
        entry->installEventFilter(follower);
        for (QWidget* up = entry->parentWidget(); up && up != window; up = up->parentWidget())
            around.insert(up);
    }
    for (QWidget* part : std::as_const(around))
        part->installEventFilter(follower);
}

void commitComposition() {
    QWidget* focus = QApplication::focusWidget();
    const InputMethodFollower* follower = focus ? followerOf(focus->window()) : nullptr;
    const QString shown = follower ? follower->compositionIn(focus) : QString();
    if (shown.isEmpty())
        return;
    // The platform's input method finishes its own composition where it can, as on a click into
    // another entry: IBus and Fcitx on a commit, Windows' input context on a reset. Where none
    // did (no input method that knows the composition, or one that drops it), the entry takes
    // what it shows, and the input method has been told to start afresh.
    const int commits = follower->commits();
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    inputMethod->commit();
    if (follower->commits() == commits)
        inputMethod->reset();
    if (follower->commits() == commits) {
        QInputMethodEvent finish;
        finish.setCommitString(shown);
        QCoreApplication::sendEvent(focus, &finish);
    }
}

} // namespace ostrevan

#include "inputmethod.moc"
