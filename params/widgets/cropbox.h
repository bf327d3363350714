#pragma once

#include <QComboBox>
#include <functional>

namespace ostrevan {

// The rotation-crop drop-down: offers only its items and takes no typing, yet can show any text
// the program puts into it (a crop restored from a backup file that is not in the list). A plain
// read-only combo box can only show one of its items, so this one is editable with a read-only
// line edit; a click on the text opens the list as on a read-only box.
class CropBox : public QComboBox {
  public:
    CropBox(const QStringList& items, const QFont& font, QWidget* parent = nullptr);

    // Runs after the picked item's text is shown, also when the same item is picked again.
    void onPicked(std::function<void()> handler) { picked_ = std::move(handler); }

    void hidePopup() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool filterNamePress();
    bool filterListEvent(QEvent* event);

    std::function<void()> picked_;
    // The list was opened by a press on the text, whose release is still to come.
    bool openedByPress_ = false;
};

} // namespace ostrevan
