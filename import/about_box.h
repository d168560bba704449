#pragma once

#include <QDialog>

class QPushButton;

namespace numerel {

// Sivrano's about box: borderless, centred on the screen; a click anywhere
// on it closes it.
class SivranoAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit SivranoAboutBox(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void closeWindow();

    QPushButton* btnClose = nullptr;
};

}  // namespace numerel
