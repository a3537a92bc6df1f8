#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

class QLineEdit;

// What a screen reader reads of an answer field (a few digits). Qt 6.4's own
// text interface of a line edit never returns when asked for the word or
// the sentence at the end of the text, and a reader asking that over the
// accessibility bus would freeze the window. The answer is one word: every
// boundary but the character's gives the whole text.
class AnswerFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AnswerFieldAccessible(QLineEdit *champ);

    // Answer fields (marked by AnswerKeyWatch) get this interface; the
    // field's interface already made is dropped so that the next query
    // makes this one.
    static void installe(QLineEdit *champ);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QLineEdit *champ() const;
};
