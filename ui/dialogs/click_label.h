#pragma once

#include <QLabel>

namespace lexoscope::ui {

// A label that works as a link: it reports a click, every pointer movement
// over it and the pointer leaving it. Tab reaches it (a click gives it no
// focus, as a link's would not); with the focus it shows a focus frame, and
// Space, Enter or Return click it.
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
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lexoscope::ui
