#include "params/textvalue.h"

#include <QLineEdit>
#include <limits>

namespace ostrevan {

void TextValue::bind(QLineEdit* widget) {
    widget_ = widget;
    widget_->setMaxLength(std::numeric_limits<int>::max());
}

QString TextValue::get() const {
    return widget_->text();
}

void TextValue::set(const QString& text) {
    if (widget_->text() == text)
        return;
    widget_->setText(text);
    if (hook_)
        hook_();
}

void TextValue::setQuietly(const QString& text) {
    widget_->setText(text);
}

} // namespace ostrevan
