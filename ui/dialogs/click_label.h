#pragma once

#include <QLabel>

namespace lexoscope::ui {

// A label that works as a link: it reports a click, every pointer movement
// over it and the pointer leaving it.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

  signals:
    void clicked();
    void hovered();
    void left();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

}  // namespace lexoscope::ui
