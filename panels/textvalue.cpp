#include "panels/textvalue.h"

#include "params/inputs.h"

#include <QLineEdit>

namespace ostrevan {

void TextValue::bind(QLineEdit* widget) {
    widget_ = widget;
    widget_->setMaxLength(inputLengthLimit);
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
