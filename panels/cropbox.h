#pragma once

#include <QComboBox>
#include <functional>

namespace ostrevan {

// The rotation-crop drop-down: offers only its items and takes no typing, yet can show any text
// the program puts into it (a crop restored from a backup file that is not in the list). A plain
// read-only combo box can only show one of its items, so this one is editable with a read-only
// line edit.
//
// The mouse: a press of the left button anywhere on the box, its text or its arrow, short or
// long, single or double, opens the list, and the list stays open until an item is picked,
// Escape is pressed or the user clicks elsewhere. The press moves the focus into the box first,
// which runs the check of the entry it leaves; where that check fails and takes the focus back,
// the list stays closed. Other buttons do nothing: no list, no context menu, no focus. The wheel
// over the box picks the crop above or below as a pick from the list does, without taking the
// focus, so the entry being edited keeps it and runs no check; but where the box stands in a
// part of the window that scrolls, a turn over it without the focus scrolls that part, as a turn
// anywhere else on it does, and only a box with the focus picks.
//
// Input methods: the box takes no composed or committed text; only a pick changes the crop.
//
// A screen reader names the box by its accessible name, not by the crop it shows, which it tells
// as the box's value.
class CropBox : public QComboBox {
    Q_OBJECT

  public:
    CropBox(const QStringList& items, const QFont& font, QWidget* parent = nullptr);

    // Runs after the picked item's text is shown, also when the same item is picked again.
    void onPicked(std::function<void()> handler) { picked_ = std::move(handler); }
    // Asked after a press has moved the focus into the box: false when the focus is about to
    // go back to the entry just left, whose check failed.
    void openOnlyIf(std::function<bool()> mayOpen) { mayOpen_ = std::move(mayOpen); }

    void hidePopup() override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    bool filterNameEvent(QEvent* event);
    bool filterListEvent(QEvent* event);
    void openByPress();
    bool isOnBox(QPointF globalPosition) const;
    bool inScrollingPart() const;
    // Whether Qt tells a screen reader of the change itself.
    enum class TellsItself { No, Yes };
    void tellCrop(const QString& crop, TellsItself qt);

    std::function<void()> picked_;
    std::function<bool()> mayOpen_;
    // A press on the box opened the list or kept it open, and its release is still to come.
    bool openedByPress_ = false;
    // The current item that a screen reader was last told of, by Qt or by the box.
    int toldIndex_ = -1;
};

} // namespace ostrevan
