#pragma once
// A caption that sizes itself to its text, keeping its top-left corner.
#include <QLabel>

namespace tavrelo {

class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString& caption, QWidget* parent = nullptr)
        : QLabel(caption, parent)
    {
    }

    // Places the caption at the given position and gives it exactly the size of its text.
    void placeAt(const QPoint& topLeft)
    {
        move(topLeft);
        resize(sizeHint());
    }
};

} // namespace tavrelo
