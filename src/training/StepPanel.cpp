/*
 * Shows one row per item of a step's range as three coloured labels inside the panel. For short
 * ranges, a traffic light, a bars picture and a result icon are placed on the panel's parent
 * beside each row. construit removes the previous rows, measures the widest text of each column,
 * lays out the rows and then sizes the panel through dimensionne, which also moves the pictures so
 * they follow the panel's edges. montre_reponses and montre_icones call dimensionne again, because
 * showing or hiding the answer column changes the panel's width. Rows are addressed by item index
 * relative to m_premier, and calls for items outside the range do nothing.
 */
#include "training/StepPanel.h"

#include "core/Catalogue.h"
#include "widgets/ColourLabel.h"
#include "widgets/DesignScaler.h"
#include "widgets/TrainingImages.h"

#include <QLabel>

namespace {

// kGauche is the panel's x on its parent; kMarge is the inner margin around the rows.
constexpr int kGauche = 40;
constexpr int kMarge = 4;
// The light stands 15 pixels left of the panel's left edge; the bars and the icon stand 10 pixels
// past its right edge.
constexpr int kEcartFeu = 15;
constexpr int kEcartDroite = 10;
const QSize kTailleFeu(11, 29);
const QSize kTailleBatons(23, 23);
const QSize kTailleIcone(20, 20);
const QColor kMarine(0, 0, 128);

// Any colour other than green or orange, grey included, shows the red light.
QString feu(TrainingEngine::Couleur c)
{
    switch (c) {
    case TrainingEngine::Couleur::Vert: return QStringLiteral("FEU_VERT");
    case TrainingEngine::Couleur::Orange: return QStringLiteral("FEU_ORANGE");
    default: return QStringLiteral("FEU_ROUGE");
    }
}

} // namespace

StepPanel::StepPanel(QWidget *zone)
    : QFrame(zone)
{
    setObjectName(QStringLiteral("Panel_A6000"));
    setAccessibleName(QStringLiteral("Produits de l'étape"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    hide();
}

QString StepPanel::nom_couleur(TrainingEngine::Couleur c)
{
    switch (c) {
    case TrainingEngine::Couleur::Gris: return QStringLiteral("gris");
    case TrainingEngine::Couleur::Rouge: return QStringLiteral("rouge");
    case TrainingEngine::Couleur::Orange: return QStringLiteral("orange");
    case TrainingEngine::Couleur::Vert: return QStringLiteral("vert");
    }
    return {};
}

QColor StepPanel::fond(TrainingEngine::Couleur c)
{
    switch (c) {
    case TrainingEngine::Couleur::Gris: return QColor(128, 128, 128);
    case TrainingEngine::Couleur::Rouge: return QColor(255, 0, 0);
    case TrainingEngine::Couleur::Orange: return QColor(255, 128, 0);
    case TrainingEngine::Couleur::Vert: return QColor(128, 255, 0);
    }
    return {};
}

QColor StepPanel::texte(TrainingEngine::Couleur c)
{
    switch (c) {
    case TrainingEngine::Couleur::Gris: return QColor(255, 255, 255);
    case TrainingEngine::Couleur::Vert: return QColor(0, 0, 255);
    // Red and orange share yellow text; only grey and green differ.
    default: return QColor(255, 255, 0);
    }
}

QLabel *StepPanel::image(const QString &nom, const QString &accessible, QSize taille)
{
    // The pictures belong to the panel's parent, not to the panel, so they can stand outside its
    // frame. That is also why detruit has to delete them itself.
    auto *l = new QLabel(parentWidget());
    l->setObjectName(nom);
    l->setAccessibleName(accessible);
    l->resize(taille);
    l->hide();
    return l;
}

StepPanel::Ligne *StepPanel::ligne(int item)
{
    // Example: with m_premier 10, item 12 is row 2, and item 9 or any item past the last row gives
    // null.
    const int k = item - m_premier;
    return k >= 0 && k < m_lignes.size() ? &m_lignes[k] : nullptr;
}

void StepPanel::detruit()
{
    for (Ligne &l : m_lignes) {
        // The picture pointers are null for long ranges; deleting a null pointer does nothing.
        for (QLabel *w : std::initializer_list<QLabel *>{l.question, l.egale, l.reponse, l.feu, l.batons, l.icone})
            delete w;
    }
    m_lignes.clear();
    hide();
}

void StepPanel::construit(const QStringList &items, int premier, int dernier, bool nouveauBloc)
{
    detruit();
    m_premier = premier;
    const int n = dernier - premier + 1;
    // An empty or reversed range leaves no rows, and detruit has already hidden the panel.
    if (n <= 0)
        return;
    int f = 20;
    m_h = 32;
    if (n >= kSeuilPetitesLignes) {
        // Long ranges share 600 pixels: 20 items give rows of 600/20 - 1 = 29 pixels and a 5*29/8
        // = 18-point font. Shorter ranges keep 32 pixels and 20 points.
        m_h = 600 / n - 1;
        f = 5 * m_h / 8;
    }
    QFont police(QStringLiteral("Arial"));
    police.setBold(true);
    // Very long ranges can bring f to 0 (600 items give m_h 0), so the point size is kept at least
    // 1.
    police.setPointSize(std::max(f, 1));
    const QFontMetrics mesure(police);
    m_largeurQuestion = m_largeurEgale = m_largeurReponse = 0;
    auto etiquette = [&](const QString &nom, const QString &texte) {
        auto *l = new ColourLabel(texte, this);
        l->setObjectName(nom);
        l->setFont(police);
        l->setBordure(kMarine);
        return l;
    };
    for (int i = premier; i <= dernier; ++i) {
        // premier..dernier must lie inside items.
        const QString code = items.at(i);
        Ligne l;
        l.question = etiquette(QStringLiteral("Gradlabel_%1").arg(i), u' ' + Catalogue::ecrit_produit(code) + u' ');
        l.egale = etiquette(QStringLiteral("Gradlabel_egale_%1").arg(i), QStringLiteral("="));
        l.reponse = etiquette(QStringLiteral("Gradlabel_reponse_%1").arg(i),
                              u' ' + Catalogue::resultat_produit(code) + u' ');
        // The widest text of any row sets the width of its whole column, plus 6 pixels of padding.
        m_largeurQuestion = std::max(m_largeurQuestion, mesure.horizontalAdvance(l.question->text()) + 6);
        m_largeurEgale = std::max(m_largeurEgale, mesure.horizontalAdvance(l.egale->text()) + 6);
        m_largeurReponse = std::max(m_largeurReponse, mesure.horizontalAdvance(l.reponse->text()) + 6);
        // The pictures exist only when avec_images holds, which is the same test.
        if (n < kSeuilPetitesLignes) {
            l.feu = image(QStringLiteral("feu_%1").arg(i), QStringLiteral("Feu"), kTailleFeu);
            l.batons = image(QStringLiteral("batons_%1").arg(i), QStringLiteral("Bâtons"), kTailleBatons);
            l.icone = image(QStringLiteral("icone_%1").arg(i), QStringLiteral("Résultat"), kTailleIcone);
        }
        m_lignes << l;
    }
    const int hauteur = (m_h + 1) * n + 8;
    // The panel is centred on y 200 and clamped at 0. Example: 10 rows give a height of 33*10 + 8
    // = 338 and y = 31; 20 rows give 608, so y = 0.
    move(kGauche, std::max(200 - hauteur / 2, 0));
    for (int k = 0; k < n; ++k) {
        const Ligne &l = m_lignes[k];
        const int y = kMarge + k * (m_h + 1);
        l.question->setGeometry(kMarge, y, m_largeurQuestion, m_h);
        // Columns are separated by 1-pixel gaps, matching the +10 and +8 in dimensionne.
        l.egale->setGeometry(kMarge + m_largeurQuestion + 1, y, m_largeurEgale, m_h);
        l.reponse->setGeometry(kMarge + m_largeurQuestion + m_largeurEgale + 2, y, m_largeurReponse, m_h);
    }
    dimensionne(nouveauBloc);
    montre_reponses(nouveauBloc);
    for (int i = premier; i <= dernier; ++i) {
        // Every row starts red with zero bars, whatever state it had in an earlier block.
        applique_couleur(i, TrainingEngine::Couleur::Rouge);
        applique_batons(i, 0);
    }
    // Questions and lights are shown here, answers follow montre_reponses, and bars and icons stay
    // hidden until montre_batons or montre_icones shows them.
    for (const Ligne &l : std::as_const(m_lignes)) {
        if (l.feu)
            l.feu->show();
        l.question->show();
    }
    show();
}

void StepPanel::dimensionne(bool avecReponses)
{
    // With answers: 4 + question + 1 + equals + 1 + answer + 4 = the three widths + 10. Without
    // answers: 4 + question + 4.
    const int largeur = avecReponses ? m_largeurQuestion + m_largeurEgale + m_largeurReponse + 10
                                     : m_largeurQuestion + 8;
    resize(largeur, (m_h + 1) * nombre() + 8);
    for (int k = 0; k < nombre(); ++k) {
        const Ligne &l = m_lignes[k];
        // The pictures are placed against the panel's design rectangle on the parent, so this has
        // to run after every resize of the panel.
        const int y = enDessin(this).y() + kMarge + k * (m_h + 1);
        if (l.feu)
            l.feu->move(enDessin(this).x() - kEcartFeu, y + (m_h - kTailleFeu.height()) / 2);
        if (l.batons)
            l.batons->move(enDessin(this).right() + 1 + kEcartDroite, y + (m_h - kTailleBatons.height()) / 2);
        if (l.icone)
            l.icone->move(enDessin(this).right() + 1 + kEcartDroite, y + (m_h - kTailleIcone.height()) / 2);
    }
}

void StepPanel::applique_couleur(int item, TrainingEngine::Couleur couleur)
{
    Ligne *l = ligne(item);
    if (!l)
        return;
    l->couleur = couleur;
    for (ColourLabel *w : {l->question, l->egale, l->reponse}) {
        w->setCouleurs(fond(couleur), texte(couleur));
        w->setAccessibleDescription(nom_couleur(couleur));
    }
    if (l->feu) {
        l->feu->setPixmap(TrainingImages::image(feu(couleur), DesignScaler::pictureDensity(l->feu)));
        l->feu->setAccessibleDescription(TrainingImages::description(feu(couleur)));
    }
}

void StepPanel::applique_batons(int item, int succes)
{
    Ligne *l = ligne(item);
    if (!l || !l->batons)
        return;
    // The count is clamped, so 7 successes still shows BATONS_5 and a negative count shows
    // BATONS_0.
    const QString nom = QStringLiteral("BATONS_%1").arg(std::clamp(succes, 0, 5));
    l->batons->setPixmap(TrainingImages::image(nom, DesignScaler::pictureDensity(l->batons)));
    l->batons->setAccessibleDescription(TrainingImages::description(nom));
}

void StepPanel::montre_reponses(bool montrees)
{
    dimensionne(montrees);
    for (const Ligne &l : std::as_const(m_lignes)) {
        l.egale->setVisible(montrees);
        l.reponse->setVisible(montrees);
        if (!montrees) {
            // The answers take back the colour of their question.
            l.reponse->setCouleurs(fond(l.couleur), texte(l.couleur));
            if (l.icone)
                l.icone->hide();
        }
    }
}

void StepPanel::montre_icones(const QList<bool> &justes)
{
    // Answers are shown first, so the width, and with it the icons' place, includes the answer
    // column; the bars are hidden to free the spot the icons take.
    montre_reponses(true);
    montre_batons(false);
    // Only rows that have a flag are marked; extra flags are ignored.
    for (int k = 0; k < nombre() && k < justes.size(); ++k) {
        const Ligne &l = m_lignes[k];
        // A wrong answer gets a black ground and keeps the text colour of its row state.
        l.reponse->setCouleurs(justes[k] ? fond(l.couleur) : QColor(Qt::black), texte(l.couleur));
        if (l.icone) {
            const QString nom = justes[k] ? QStringLiteral("OK") : QStringLiteral("CROIX");
            l.icone->setPixmap(TrainingImages::image(nom, DesignScaler::pictureDensity(l.icone)));
            l.icone->setAccessibleDescription(TrainingImages::description(nom));
            l.icone->show();
        }
    }
}

void StepPanel::montre_batons(bool montres)
{
    for (const Ligne &l : std::as_const(m_lignes))
        if (l.batons)
            l.batons->setVisible(montres);
}

QString StepPanel::texte_lu() const
{
    QStringList lignes;
    for (const Ligne &l : m_lignes) {
        QString ligne = l.question->text();
        // isHidden follows montre_reponses' own setVisible, so the text stays right even while the
        // panel itself is hidden.
        if (!l.reponse->isHidden())
            ligne += QLatin1Char(' ') + l.egale->text() + QLatin1Char(' ') + l.reponse->text();
        // simplified turns the padding spaces added in construit into single spaces.
        lignes << ligne.simplified();
    }
    return lignes.join(QStringLiteral(", "));
}
