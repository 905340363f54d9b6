/*
 * Offers a plain Esc to the callback first and leaves every key not taken there to QLineEdit.
 */
#include "ui/main/filter_edit.h"

#include <QKeyEvent>

namespace lexoscope::ui {

void FilterEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && onEscape_ &&
        onEscape_()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace lexoscope::ui
