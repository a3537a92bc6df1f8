/*
 * Gives answer fields a text interface for screen readers that answers every query directly from
 * the line edit's text and selection. installe registers fabrique once, then drops any interface
 * already built for the field, so that Qt's next query goes through fabrique. fabrique builds this
 * class only for line edits marked with AnswerKeyWatch::kChiffresDirects. Offsets are indexes into
 * the field's text, and an offset of -2 is read as the cursor position.
 */
#include "widgets/AnswerFieldAccessible.h"

#include "widgets/AnswerKeyWatch.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace {

// The key is ignored, and the choice rests only on the object's type and property. Returning null
// leaves every other object to Qt's usual interfaces.
QAccessibleInterface *fabrique(const QString &, QObject *objet)
{
    auto *champ = qobject_cast<QLineEdit *>(objet);
    if (champ && champ->property(AnswerKeyWatch::kChiffresDirects).toBool())
        return new AnswerFieldAccessible(champ);
    return nullptr;
}

// -1 for both ends is what every text query leaves behind when it returns nothing.
void aucun(int *debut, int *fin)
{
    *debut = -1;
    *fin = -1;
}

} // namespace

AnswerFieldAccessible::AnswerFieldAccessible(QLineEdit *champ)
    : QAccessibleWidget(champ, QAccessible::EditableText)
{
}

void AnswerFieldAccessible::installe(QLineEdit *champ)
{
    // A function-local static runs its initialiser only once, so the factory is installed on the
    // first call and skipped on every later one.
    static const bool installee = [] {
        QAccessible::installFactory(fabrique);
        return true;
    }();
    Q_UNUSED(installee);
    // An interface of another kind, built before the factory or the property existed, is deleted
    // so that the next query builds this one; an AnswerFieldAccessible that already exists is
    // kept.
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(champ);
    if (interface && !dynamic_cast<AnswerFieldAccessible *>(interface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface));
}

QLineEdit *AnswerFieldAccessible::champ() const
{
    // The constructor only accepts a QLineEdit, so the widget can always be cast back to one.
    return static_cast<QLineEdit *>(widget());
}

void *AnswerFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AnswerFieldAccessible::text(QAccessible::Text t) const
{
    // Value gives the digits typed; every other kind of text comes from the widget base.
    if (t == QAccessible::Value)
        return champ()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State AnswerFieldAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !champ()->isReadOnly();
    s.readOnly = champ()->isReadOnly();
    s.selectableText = true;
    return s;
}

void AnswerFieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // There is at most one selection: any other index, or no selected text, leaves the range at
    // 0..0.
    if (selectionIndex != 0 || !champ()->hasSelectedText())
        return;
    *startOffset = champ()->selectionStart();
    *endOffset = *startOffset + int(champ()->selectedText().size());
}

int AnswerFieldAccessible::selectionCount() const
{
    return champ()->hasSelectedText() ? 1 : 0;
}

void AnswerFieldAccessible::addSelection(int startOffset, int endOffset)
{
    // The field holds a single selection, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void AnswerFieldAccessible::removeSelection(int)
{
    champ()->deselect();
}

void AnswerFieldAccessible::setSelection(int, int startOffset, int endOffset)
{
    // QLineEdit takes a start and a length: a range from 1 to 3 becomes start 1 with length 2.
    champ()->setSelection(startOffset, endOffset - startOffset);
}

int AnswerFieldAccessible::cursorPosition() const
{
    return champ()->cursorPosition();
}

void AnswerFieldAccessible::setCursorPosition(int position)
{
    champ()->setCursorPosition(position);
}

QString AnswerFieldAccessible::text(int startOffset, int endOffset) const
{
    return champ()->text().mid(startOffset, endOffset - startOffset);
}

QString AnswerFieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int *startOffset, int *endOffset) const
{
    if (offset == -2)
        offset = cursorPosition();
    aucun(startOffset, endOffset);
    // In "45", offset 2 gives "5" over 1..2, and offset 0 has nothing before it.
    if (boundaryType != QAccessible::CharBoundary || offset < 1 || offset > characterCount())
        return QString();
    *startOffset = offset - 1;
    *endOffset = offset;
    return champ()->text().mid(offset - 1, 1);
}

QString AnswerFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int *startOffset, int *endOffset) const
{
    if (offset == -2)
        offset = cursorPosition();
    aucun(startOffset, endOffset);
    // In "45", offset 0 gives "5" over 1..2, and offset 1 has nothing after it.
    if (boundaryType != QAccessible::CharBoundary || offset < 0 || offset + 1 >= characterCount())
        return QString();
    *startOffset = offset + 1;
    *endOffset = offset + 2;
    return champ()->text().mid(offset + 1, 1);
}

QString AnswerFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                            int *endOffset) const
{
    if (offset == -2)
        offset = cursorPosition();
    const int n = characterCount();
    aucun(startOffset, endOffset);
    // The offset just past the end is accepted. For a character it gives nothing, and for any
    // other boundary it gives the whole text: "45" at offset 2 gives "45" over 0..2.
    if (offset < 0 || offset > n)
        return QString();
    if (boundaryType == QAccessible::CharBoundary) {
        if (offset == n)
            return QString();
        *startOffset = offset;
        *endOffset = offset + 1;
        return champ()->text().mid(offset, 1);
    }
    // The answer is digits with no space: one word, one sentence, one line.
    *startOffset = 0;
    *endOffset = n;
    return champ()->text();
}

int AnswerFieldAccessible::characterCount() const
{
    return int(champ()->text().size());
}

QRect AnswerFieldAccessible::characterRect(int offset) const
{
    // The digits are drawn centred in the field.
    const QString texte = champ()->text();
    if (offset < 0 || offset >= texte.size())
        return QRect();
    const QFontMetrics mesure(champ()->font());
    // The left edge centres the whole text in the field's width. Each digit then moves right by
    // the advance of the text before it and is centred vertically on the font's height, and the
    // rectangle is returned in global coordinates.
    const int gauche = (champ()->width() - mesure.horizontalAdvance(texte)) / 2;
    const QRect r(gauche + mesure.horizontalAdvance(texte.left(offset)), (champ()->height() - mesure.height()) / 2,
                  mesure.horizontalAdvance(texte.at(offset)), mesure.height());
    return QRect(champ()->mapToGlobal(r.topLeft()), r.size());
}

int AnswerFieldAccessible::offsetAtPoint(const QPoint &point) const
{
    // The global point is mapped into the field, and QLineEdit's own cursor position at that point
    // is returned.
    return champ()->cursorPositionAt(champ()->mapFromGlobal(point));
}

void AnswerFieldAccessible::scrollToSubstring(int, int)
{
}

QString AnswerFieldAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // There are no attributes, so one empty run covers the whole text whatever the offset.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
