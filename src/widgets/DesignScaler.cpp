/*
 * Scales a window's widgets by one factor, starting from the values they were designed with:
 * geometry, minimum and maximum sizes, fonts, px and pt lengths in style sheets, button icon
 * sizes, and layout margins and spacing. A DesignScaler hangs on a root widget as a child QObject
 * and as a property, and filters the events of every widget below it. For each widget it keeps a
 * Design entry that holds two sets of values: the design values, and the shown values it last
 * wrote. After the first change of scale, any geometry, font or style change that differs from the
 * shown values is taken as a new design value by noteChange and scaled again by apply. m_applying
 * keeps the filter from reacting to the scaler's own writes. Static helpers let other code find a
 * widget's scaler, read design-space values back, and size pictures for the shown scale.
 */
#include "widgets/DesignScaler.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Name of the property on the root that points to its scaler; of() walks up the parents looking
// for it.
const char *const kScalerProperty = "tabulon_design_scaler";

// Widgets whose children Qt builds and places itself.
bool keepsItsChildren(const QWidget *widget)
{
    // The inner parts of these widgets (viewport, spin box editor, tab bar and so on) are left
    // unscaled: isOurs refuses any widget whose parent is one of them.
    return qobject_cast<const QAbstractScrollArea *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QTabWidget *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QMenuBar *>(widget);
}

// The content a scroll area shows, when widget is one.
const QScrollArea *scrollAreaShowing(const QWidget *widget)
{
    // A scroll area's content is parented to the viewport, whose parent is the area, so the area
    // is two steps up; any other child of the viewport gives nullptr.
    const QWidget *viewport = widget->parentWidget();
    const auto *area = viewport ? qobject_cast<const QScrollArea *>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == widget ? area : nullptr;
}

// Searches nested layouts recursively, so a widget placed in an inner box layout still counts as
// held.
bool layoutHolds(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (const QLayout *inner = item->layout(); inner && layoutHolds(inner, widget))
            return true;
    }
    return false;
}

// Depth-first, parent layout first; widget items have no layout, so the null check ends the
// recursion for them.
void collectLayouts(QLayout *layout, QList<QLayout *> &into)
{
    if (!layout)
        return;
    into.append(layout);
    for (int i = 0; i < layout->count(); ++i)
        collectLayouts(layout->itemAt(i)->layout(), into);
}

QSize scaledSize(const QSize &design, double scale)
{
    const auto one = [scale](int v) {
        // QWIDGETSIZE_MAX means "no limit" and is kept as it is; scaled values are clamped so they
        // never pass it. Example: 100 at 1.5 gives 150.
        return v >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::min(QWIDGETSIZE_MAX, DesignScaler::scaled(v, scale));
    };
    return QSize(one(design.width()), one(design.height()));
}

QFont scaledFont(QFont font, double scale)
{
    // Pixel sizes are rounded and point sizes stay fractional, each floored at 1; a font with
    // neither size positive comes back unchanged.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, DesignScaler::scaled(font.pixelSize(), scale)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    return font;
}

// Lengths in a style sheet ("10pt", "1px") grow with the rest.
QString scaledStyleSheet(const QString &sheet, double scale)
{
    // At scale 1 the sheet is returned untouched, so "10pt" is not rewritten as "10.0pt".
    if (scale == 1.0 || sheet.isEmpty())
        return sheet;
    // Only px and pt lengths followed by a word boundary match; em, % and bare numbers pass
    // through unchanged.
    static const QRegularExpression longueur(QStringLiteral("(\\d+(?:\\.\\d+)?)(px|pt)\\b"));
    QString result;
    qsizetype from = 0;
    for (auto it = longueur.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the previous match and this one unchanged.
        result += sheet.mid(from, m.capturedStart() - from);
        const double value = m.captured(1).toDouble() * scale;
        const bool points = m.captured(2) == QLatin1String("pt");
        // Examples: "10pt" at 1.25 becomes "12.5pt", "3px" at 1.5 becomes "5px" (4.5 rounds up),
        // and "1px" at 0.4 stays "1px" thanks to the floor.
        result += (points ? QString::number(value, 'f', 1) : QString::number(std::max(1L, std::lround(value))))
                  + m.captured(2);
        from = m.capturedEnd();
    }
    return result + sheet.mid(from);
}

} // namespace

DesignScaler::DesignScaler(QWidget *root)
    : QObject(root)
    , m_root(root)
{
    setObjectName(QStringLiteral("design_scaler"));
    // The property is set before watch so that of() can find this scaler from the first filtered
    // event; the entry learnt here for the root is its design at the scale it was built for.
    root->setProperty(kScalerProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    watch(root);
    learn(root);
}

DesignScaler::~DesignScaler() = default;

int DesignScaler::scaled(int design, double scale)
{
    // Halves round away from zero, as std::lround does.
    return int(std::lround(design * scale));
}

QRect DesignScaler::scaled(const QRect &design, double scale)
{
    // Edges are scaled, not sizes, so that controls that touched still touch.
    const int left = scaled(design.x(), scale);
    const int top = scaled(design.y(), scale);
    // Example at 1.5: a control at x=1, width 1 becomes left 2, right 3, width 1, and its
    // neighbour at x=2 starts at 3, so the two still touch.
    return QRect(left, top, scaled(design.x() + design.width(), scale) - left,
                 scaled(design.y() + design.height(), scale) - top);
}

DesignScaler *DesignScaler::of(const QWidget *widget)
{
    // Stops at a window boundary, so a dialog never takes its parent window's scaler. The first
    // scaler found decides: if the widget is not its own, the result is nullptr and no higher
    // scaler is tried.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *scaler = qobject_cast<DesignScaler *>(w->property(kScalerProperty).value<QObject *>()))
            return scaler->isOurs(widget) ? scaler : nullptr;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

double DesignScaler::scaleOf(const QWidget *widget)
{
    const DesignScaler *scaler = of(widget);
    return scaler ? scaler->m_scale : 1.0;
}

qreal DesignScaler::pictureDensity(const QWidget *widget)
{
    // Device pixels per design pixel; for example scale 1.5 on a screen with ratio 2 gives 3.
    return scaleOf(widget) * widget->devicePixelRatioF();
}

QImage DesignScaler::picture(const QSize &design, qreal density, QImage::Format format)
{
    // Example: a 100x40 design at density 3 gives 300x120 pixels. Because the ratio is set,
    // painting still uses design coordinates. The image is filled because a new QImage's pixels
    // are uninitialised.
    QImage image((QSizeF(design) * density).toSize(), format);
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    return image;
}

double DesignScaler::scaleOfWindow(const QWidget *widget)
{
    if (!widget)
        return 1.0;
    if (const DesignScaler *scaler = of(widget))
        return scaler->m_scale;
    // Unlike scaleOf, this falls back to any scaler whose root lives in the same window, so a
    // widget that no scaler owns, or a parent window, still gets that window's scale.
    const QWidget *fenetre = widget->window();
    for (const DesignScaler *scaler : fenetre->findChildren<DesignScaler *>())
        if (scaler->m_root->window() == fenetre)
            return scaler->m_scale;
    return 1.0;
}

QRect DesignScaler::designGeometry(const QWidget *widget)
{
    DesignScaler *scaler = of(widget);
    if (!scaler)
        return widget->geometry();
    // A hidden control hears of its new geometry only when shown: take it now.
    scaler->sync(const_cast<QWidget *>(widget));
    const auto it = scaler->m_designs.constFind(widget);
    // A control the scaler has not touched yet stands where the window put it.
    return it != scaler->m_designs.cend() && it->hasRect ? it->rect : widget->geometry();
}

QSize DesignScaler::designSizeHint(const QWidget *widget)
{
    const double s = scaleOf(widget);
    const QSize hint = widget->sizeHint();
    // Rounds up, so the design hint scaled back is never smaller than the real one. Example: 101
    // at 1.5 gives 68, and 68 × 1.5 = 102.
    return s == 1.0 ? hint : QSize(int(std::ceil(hint.width() / s)), int(std::ceil(hint.height() / s)));
}

QFont DesignScaler::designFont(const QWidget *widget)
{
    const DesignScaler *scaler = of(widget);
    if (!scaler || scaler->m_scale == 1.0)
        return widget->font();
    // A widget that set its own font but has not been learnt yet still shows its design font, so
    // that font is returned as it is.
    if (const auto it = scaler->m_designs.constFind(widget);
        widget->testAttribute(Qt::WA_SetFont) && (it == scaler->m_designs.cend() || !it->known))
        return widget->font();
    // Takes the design size from the nearest learnt font at or above the widget, up to the root,
    // and keeps the widget's own family and weight.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const auto it = scaler->m_designs.constFind(w);
        if (it != scaler->m_designs.cend() && it->hasFont) {
            QFont font = widget->font();
            if (it->font.pixelSize() > 0)
                font.setPixelSize(it->font.pixelSize());
            else
                font.setPointSizeF(it->font.pointSizeF());
            return font;
        }
        if (w == scaler->m_root)
            break;
    }
    // Used when no learnt font is found: the shown size is divided back, for example 20 px at
    // scale 2 gives 10 px.
    return scaledFont(widget->font(), 1.0 / scaler->m_scale);
}

QSize DesignScaler::designSize()
{
    // A hidden root hears of its new size only when shown: read it now.
    learn(m_root);
    sync(m_root);
    // After learn(m_root) this entry always exists.
    return m_designs[m_root].rect.size();
}

void DesignScaler::setScale(double scale)
{
    // Zero, negative and unchanged scales are ignored.
    if (scale <= 0 || scale == m_scale)
        return;
    // Everything not yet seen is learnt at the scale it was built for.
    if (m_scale == 1.0)
        for (QWidget *w : m_root->findChildren<QWidget *>())
            if (isOurs(w))
                learn(w);
    // The root is learnt here as well, because findChildren does not include it.
    learn(m_root);
    m_scale = scale;
    applyAll();
    emit scaleChanged(scale);
}

bool DesignScaler::isOurs(const QWidget *widget) const
{
    const QWidget *child = widget;
    // Walks up towards the root. It fails at another window, at a detached widget, at a widget
    // whose name starts with qt_, or below a widget in keepsItsChildren.
    while (child != m_root) {
        if (!child || child->isWindow())
            return false;
        // Jumps over the viewport to the area, because the area itself is in keepsItsChildren and
        // would otherwise refuse its own content.
        if (const QScrollArea *area = scrollAreaShowing(child)) {
            child = area;
            continue;
        }
        const QWidget *parent = child->parentWidget();
        if (!parent || child->objectName().startsWith(QLatin1String("qt_")) || keepsItsChildren(parent))
            return false;
        child = parent;
    }
    return true;
}

// True when the control's place is not the window's to give: the root's (its
// owner places it), a scroll area's content, or a control in a layout.
bool DesignScaler::placesItself(const QWidget *widget) const
{
    if (widget == m_root || scrollAreaShowing(widget))
        return true;
    const QWidget *parent = widget->parentWidget();
    return parent && parent->layout() && layoutHolds(parent->layout(), widget);
}

void DesignScaler::watch(QObject *object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    // UniqueConnection keeps a widget that is watched twice, for example through a later
    // ChildAdded, from calling forget twice.
    connect(object, &QObject::destroyed, this, &DesignScaler::forget, Qt::UniqueConnection);
    for (QObject *child : object->children())
        watch(child);
}

void DesignScaler::forget(QObject *gone)
{
    // The pointer is used only as a key, because the widget part of the object is already
    // destroyed when destroyed is emitted.
    m_designs.remove(static_cast<QWidget *>(gone));
}

DesignScaler::Design &DesignScaler::learn(QWidget *widget)
{
    // Idempotent: the first call records the current values as both design and shown, and later
    // calls return the entry unchanged.
    Design &d = m_designs[widget];
    if (d.known)
        return d;
    d.known = true;
    d.min = d.shownMin = widget->minimumSize();
    d.max = d.shownMax = widget->maximumSize();
    // Widgets placed by a layout keep no design rect, because their geometry comes from the layout
    // and its scaled margins.
    const bool sizedByLayout = widget != m_root && placesItself(widget) && !scrollAreaShowing(widget);
    d.hasRect = !sizedByLayout;
    d.rect = d.shownRect = widget->geometry();
    // The root's font is learnt too, so that every control that does not set
    // its own grows with it.
    d.hasFont = widget == m_root || widget->testAttribute(Qt::WA_SetFont);
    d.font = d.shownFont = widget->font();
    d.styleSheet = d.shownStyleSheet = widget->styleSheet();
    if (const auto *button = qobject_cast<QAbstractButton *>(widget))
        d.iconSize = d.shownIconSize = button->iconSize();
    return d;
}

void DesignScaler::noteChange(QWidget *widget)
{
    // Any value that differs from what the scaler last showed was set by other code, in design
    // units, and becomes the new design value.
    Design &d = m_designs[widget];
    if (widget->minimumSize() != d.shownMin)
        d.min = widget->minimumSize();
    if (widget->maximumSize() != d.shownMax)
        d.max = widget->maximumSize();
    const QRect now = widget->geometry();
    if (d.hasRect) {
        // Each coordinate on its own: a window that moves a control
        // sideways with move(x, y()) or widens it with resize(w, height())
        // passes back the shown value of the other one, which is no design
        // and must not be scaled a second time.
        if (widget != m_root && !placesItself(widget)) {
            if (now.x() != d.shownRect.x())
                d.rect.moveLeft(now.x());
            if (now.y() != d.shownRect.y())
                d.rect.moveTop(now.y());
        }
        // Example: after setFixedSize(80, 20), min, max and size are all 80x20, and that is taken
        // directly as the design size.
        if (d.min == d.max && d.min == now.size()) {
            d.rect.setSize(d.min); // a fixed size, given in design pixels
        } else if (now.size() != d.shownRect.size()) {
            // A control fitted to its text (adjustSize()) was fitted at the shown
            // scale. A picture's label is not: its size hint is the picture's
            // own size, which is drawn in design pixels.
            const auto *label = qobject_cast<const QLabel *>(widget);
            const bool picture = label && !label->pixmap().isNull();
            // At scale 1 a size hint already is a design size, so no conversion is needed.
            const bool fitted = m_scale != 1.0 && !picture && now.size() == widget->sizeHint();
            if (fitted) {
                d.rect.setSize(designSizeHint(widget));
            } else {
                if (now.width() != d.shownRect.width())
                    d.rect.setWidth(now.width());
                if (now.height() != d.shownRect.height())
                    d.rect.setHeight(now.height());
            }
        }
    }
    // Only an explicitly set font counts; a font inherited from the scaled root is not a design
    // change.
    if (widget->testAttribute(Qt::WA_SetFont) && widget->font() != d.shownFont) {
        d.hasFont = true;
        d.font = widget->font();
    }
    if (widget->styleSheet() != d.shownStyleSheet)
        d.styleSheet = widget->styleSheet();
    if (const auto *button = qobject_cast<QAbstractButton *>(widget); button && button->iconSize() != d.shownIconSize)
        d.iconSize = button->iconSize();
}

void DesignScaler::sync(QWidget *widget)
{
    const auto it = m_designs.find(widget);
    // Skipped while the scaler is writing, and for widgets never learnt.
    if (m_applying || it == m_designs.end() || !it->known)
        return;
    if (widget->geometry() != it->shownRect || widget->minimumSize() != it->shownMin
        || widget->maximumSize() != it->shownMax || widget->styleSheet() != it->shownStyleSheet
        || (widget->testAttribute(Qt::WA_SetFont) && widget->font() != it->shownFont)) {
        noteChange(widget);
        // The widget is only written again when one of the compared values actually differs from
        // the shown one.
        apply(widget, *it);
    }
}

void DesignScaler::apply(QWidget *widget, Design &d)
{
    const bool wasApplying = m_applying;
    // The previous flag is saved and restored rather than cleared, so a nested apply does not end
    // the guard of the outer one.
    m_applying = true;
    const double s = m_scale;

    // A widget whose limits never changed is left untouched at scale 1.
    if (d.min != d.shownMin || d.max != d.shownMax || s != 1.0) {
        const QSize min = scaledSize(d.min, s);
        const QSize max = scaledSize(d.max, s);
        if (widget->minimumSize() != min || widget->maximumSize() != max) {
            // Both limits are opened first, so neither new limit is set against the other's old
            // value.
            widget->setMinimumSize(0, 0);
            widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            widget->setMinimumSize(min);
            widget->setMaximumSize(max);
        }
    }
    // The shown values are read back from the widget, so later comparisons use what Qt actually
    // kept.
    d.shownMin = widget->minimumSize();
    d.shownMax = widget->maximumSize();

    if (d.hasFont) {
        const QFont font = scaledFont(d.font, s);
        if (widget->font() != font)
            widget->setFont(font);
        d.shownFont = widget->font();
    }

    const QString sheet = scaledStyleSheet(d.styleSheet, s);
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
    d.shownStyleSheet = sheet;

    // Only buttons whose learnt icon size is valid are scaled.
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && d.iconSize.isValid()) {
        button->setIconSize(scaledSize(d.iconSize, s));
        d.shownIconSize = button->iconSize();
    }

    QList<QLayout *> layouts;
    collectLayouts(widget->layout(), layouts);
    for (QLayout *layout : layouts) {
        auto it = d.layouts.find(layout);
        // Each layout's original margins and spacing are stored on first sight, so every apply
        // scales from design values and never from values already scaled.
        if (it == d.layouts.end())
            it = d.layouts.insert(layout, {layout->contentsMargins(), layout->spacing()});
        const QMargins m = it->first;
        layout->setContentsMargins(scaled(m.left(), s), scaled(m.top(), s), scaled(m.right(), s), scaled(m.bottom(), s));
        // A negative spacing means the style's default and is left as it is.
        if (it->second >= 0)
            layout->setSpacing(scaled(it->second, s));
    }

    const bool inLayout = widget != m_root && placesItself(widget) && !scrollAreaShowing(widget);
    if (d.hasRect && !inLayout) {
        QRect shown = scaled(d.rect, s);
        // Edges are rounded on their own: a control that fills its parent in
        // the design could stand a pixel out of it. It stays inside.
        if (const QWidget *parent = widget->parentWidget(); parent && widget != m_root) {
            const auto p = m_designs.constFind(parent);
            // Example at 1.5: a parent at x=1, width 9 shows 13 wide (lround(15) − 2), while a
            // child at 0, width 9 would reach 14, so it is clipped to 13. Clipping only happens
            // when the child's design lies wholly inside its parent's.
            if (p != m_designs.cend() && p->hasRect && QRect(QPoint(), p->rect.size()).contains(d.rect))
                shown = shown.intersected(QRect(QPoint(), parent->size()));
        }
        // The position of the root and of a scroll area's content belongs to their owner, so they
        // are only resized.
        if (widget == m_root || scrollAreaShowing(widget))
            widget->resize(shown.size());
        else
            widget->setGeometry(shown);
        // Read back from the widget, because Qt may clamp the geometry to the widget's limits.
        d.shownRect = widget->geometry();
        // A picture that is the whole label grows with it.
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const QPixmap picture = label->pixmap();
            // Only a picture exactly the label's design size is stretched.
            if (!picture.isNull() && picture.deviceIndependentSize().toSize() == d.rect.size())
                label->setScaledContents(s != 1.0);
        }
    }
    m_applying = wasApplying;
}

void DesignScaler::applyAll()
{
    // The root goes first; learn makes sure widgets created since the last change have an entry.
    apply(m_root, learn(m_root));
    for (QWidget *w : m_root->findChildren<QWidget *>())
        if (isOurs(w))
            apply(w, learn(w));
}

bool DesignScaler::eventFilter(QObject *object, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The new child's whole subtree is watched, so widgets added later are filtered too.
        watch(static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::Show:
        // Only when m_followsParentWindow is set: on each show the program makes itself, the root
        // takes its parent window's scale.
        if (object == m_root && m_followsParentWindow && !event->spontaneous()) {
            const QSize before = m_root->size();
            setScale(scaleOfWindow(m_root->parentWidget()));
            // Placed over its window for the size it had: placed again.
            if (const QWidget *parent = m_root->parentWidget(); parent && m_root->size() != before)
                m_root->move(parent->window()->geometry().center() - m_root->rect().center());
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    // Polish reaches a new widget before it is shown, so a widget built while the scale is not 1
    // gets learnt at its as-built (design) values and scaled.
    case QEvent::Polish: {
        if (m_applying)
            break;
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget || !isOurs(widget))
            break;
        const auto it = m_designs.constFind(widget);
        const bool known = it != m_designs.cend() && it->known;
        // At the design scale nothing needs doing: what is seen is the design,
        // learnt when the scale first changes.
        if (!known && m_scale == 1.0)
            break;
        // Read before learn and noteChange, so that a change made by this very event is detected.
        const QSize rootBefore = m_designs[m_root].rect.size();
        Design &d = learn(widget);
        if (known)
            noteChange(widget);
        apply(widget, d);
        if (widget == m_root && m_designs[m_root].rect.size() != rootBefore)
            emit designSizeChanged();
        break;
    }
    default:
        break;
    }
    // The base class returns false, so every event still reaches its widget.
    return QObject::eventFilter(object, event);
}
