/*
 * A teacher's tab for tidying pupil files: a first file can be renamed, merged into a second one,
 * or deleted, and the sessions the first file holds are shown as a tree. Choosing or typing the
 * first file's name refreshes the tree through the field's textChanged signal, so clearing the
 * field after a rename or a deletion also empties the tree. Each action reads the fields, runs the
 * file work through BackgroundWork, and shows the error text that work filled in when it failed.
 * On success it informs the teacher and emits fichiersModifies.
 */
#include "teacher/MaintenanceTab.h"

#include "core/HistoryLines.h"
#include "core/PupilFileMaintenance.h"
#include "core/SystemServices.h"
#include "core/TextFile.h"
#include "widgets/BackgroundWork.h"
#include "widgets/Dialogs.h"
#include "widgets/Naming.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPushButton *bouton(const QString &nom, const QString &texte, QWidget *parent)
{
    // The button's text serves as both its caption and its accessible name.
    return nomme(new QPushButton(texte, parent), nom, texte);
}

QLineEdit *champ(const QString &nom, const QString &accessible, QWidget *parent)
{
    auto *e = nomme(new QLineEdit(parent), nom, accessible);
    // A minimum width of 420 pixels, so that a full path fits in the field.
    e->setMinimumWidth(420);
    return e;
}

} // namespace

MaintenanceTab::MaintenanceTab(SessionState &state, const Environment &env, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_env(env)
{
    auto *l1 = new QLabel(QStringLiteral("fichier1 (à renommer)"), this);
    Edit_fichier1 = champ(QStringLiteral("Edit_fichier1"), QStringLiteral("fichier1 (à renommer)"), this);
    // Each label is made the buddy of the field it names, which ties the two together for keyboard
    // focus and accessibility.
    l1->setBuddy(Edit_fichier1);
    Button_ChoixFichier1 = bouton(QStringLiteral("Button_ChoixFichier1"), QStringLiteral("Choix fichier1"), this);
    auto *l2 = new QLabel(QStringLiteral("fichier2 (à conserver)"), this);
    Edit_fichier2 = champ(QStringLiteral("Edit_fichier2"), QStringLiteral("fichier2 (à conserver)"), this);
    l2->setBuddy(Edit_fichier2);
    Button_ChoixFichier2 = bouton(QStringLiteral("Button_ChoixFichier2"), QStringLiteral("Choix fichier2"), this);
    auto *l3 = new QLabel(QStringLiteral(" Nouveau nom: (sans l'extension)"), this);
    Edit_nouveau_nom = champ(QStringLiteral("Edit_nouveau_nom"), QStringLiteral("Nouveau nom"), this);
    l3->setBuddy(Edit_nouveau_nom);
    Button4 = bouton(QStringLiteral("Button4"), QStringLiteral("Renommer fichier 1"), this);
    Button_fusionne = bouton(QStringLiteral("Button_fusionne"),
                             QStringLiteral("incorporer fichier1 dans fichier2, puis supprimer fichier 1"), this);
    Button2 = bouton(QStringLiteral("Button2"), QStringLiteral("Supprimer fichier1"), this);

    // Rows 0 to 2 pair a label, a field and its button; the merge and delete buttons sit alone in
    // the middle column of rows 3 and 4.
    auto *grille = new QGridLayout;
    grille->addWidget(l1, 0, 0);
    grille->addWidget(Edit_fichier1, 0, 1);
    grille->addWidget(Button_ChoixFichier1, 0, 2);
    grille->addWidget(l2, 1, 0);
    grille->addWidget(Edit_fichier2, 1, 1);
    grille->addWidget(Button_ChoixFichier2, 1, 2);
    grille->addWidget(l3, 2, 0);
    grille->addWidget(Edit_nouveau_nom, 2, 1);
    grille->addWidget(Button4, 2, 2);
    grille->addWidget(Button_fusionne, 3, 1);
    grille->addWidget(Button2, 4, 1);

    auto *l4 = new QLabel(QStringLiteral("Séances de fichier1:"), this);
    TreeView2 = nomme(new QTreeWidget(this), QStringLiteral("TreeView2"), QStringLiteral("Séances de fichier1"));
    TreeView2->setHeaderHidden(true);
    TreeView2->setColumnCount(1);
    l4->setBuddy(TreeView2);
    // Editing a history test by test is not offered yet: the buttons are
    // shown inactive where they will be.
    Button_supprime_test = bouton(QStringLiteral("Button_supprime_test"), QStringLiteral("Supprimer ce test"), this);
    Button_enregistre = bouton(QStringLiteral("Button_enregistre"), QStringLiteral("Enregistrer modifications"), this);
    Button_supprime_test->setEnabled(false);
    Button_enregistre->setEnabled(false);
    auto *boutonsArbre = new QVBoxLayout;
    boutonsArbre->addWidget(Button_supprime_test);
    boutonsArbre->addWidget(Button_enregistre);
    boutonsArbre->addStretch();
    auto *bas = new QHBoxLayout;
    // The tree takes all the spare width; the inactive buttons stand in a column to its right,
    // held at the top by the stretch.
    bas->addWidget(TreeView2, 1);
    bas->addLayout(boutonsArbre);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(12, 12, 12, 12);
    colonne->addLayout(grille);
    colonne->addSpacing(8);
    colonne->addWidget(l4);
    colonne->addLayout(bas, 1);

    // Both choice buttons share choisit, which is told which field to fill.
    connect(Button_ChoixFichier1, &QPushButton::clicked, this, [this] { choisit(Edit_fichier1); });
    connect(Button_ChoixFichier2, &QPushButton::clicked, this, [this] { choisit(Edit_fichier2); });
    connect(Button4, &QPushButton::clicked, this, &MaintenanceTab::Renomme_fichier);
    connect(Button_fusionne, &QPushButton::clicked, this, &MaintenanceTab::fusionne_deux_fichiers);
    connect(Button2, &QPushButton::clicked, this, &MaintenanceTab::supprime_fichier);
    // Every change to the first field, whether typed or chosen, rebuilds the session tree.
    connect(Edit_fichier1, &QLineEdit::textChanged, this, &MaintenanceTab::montre_fichier1);
}

void MaintenanceTab::montre_fichier1()
{
    // The tree is cleared before anything else, so a name that is not a file leaves it empty.
    TreeView2->clear();
    const QString fichier = QDir::fromNativeSeparators(Edit_fichier1->text().trimmed());
    // The field is typed into too: only a whole file name is read.
    if (fichier.isEmpty() || !QFileInfo(fichier).isFile())
        return;
    // A header line opens a new top-level session and the lines after it become its children;
    // lines met before any header stand at top level. For example, a header followed by two
    // activity lines gives one session with two children.
    QTreeWidgetItem *seance = nullptr;
    for (const QString &ligne : TextFile::loadLines(fichier)) {
        if (ligne.trimmed().isEmpty())
            continue;
        if (HistoryLines::est_entete(ligne)) {
            seance = new QTreeWidgetItem(TreeView2, {ligne.trimmed()});
            continue;
        }
        // Only the head of an activity line, as tete_activite returns it, is shown.
        const QString texte = HistoryLines::tete_activite(ligne);
        if (seance)
            new QTreeWidgetItem(seance, {texte});
        else
            new QTreeWidgetItem(TreeView2, {texte});
    }
    // The latest session is the one the teacher most likely remembers.
    if (TreeView2->topLevelItemCount() > 0) {
        QTreeWidgetItem *derniere = TreeView2->topLevelItem(TreeView2->topLevelItemCount() - 1);
        derniere->setExpanded(true);
        TreeView2->scrollToItem(derniere);
    }
}

void MaintenanceTab::choisit(QLineEdit *champ)
{
    // The dialog opens in m_depart and lists .txt files; cancelling returns an empty name, which
    // leaves the field as it was.
    const QString f = Dialogs::openFileName(this, QStringLiteral("Choix du fichier d'un élève"), m_depart,
                                            QStringLiteral("Fichiers d'élèves (*.txt)"));
    if (!f.isEmpty())
        champ->setText(QDir::toNativeSeparators(f));
}

bool MaintenanceTab::Renomme_fichier()
{
    QString erreur;
    // Receives the number of class links the rename redid, shown in the message below.
    int liens = 0;
    bool renomme = false;
    const QString fichier = QDir::fromNativeSeparators(Edit_fichier1->text());
    const QString nouveauNom = Edit_nouveau_nom->text();
    // Without a system service no rename is tried and renomme stays false, so the method ends in
    // the warning branch.
    if (m_env.system)
        BackgroundWork::execute(this, QStringLiteral("Renommer"), QStringLiteral("Changement de nom en cours…"), [&] {
            // The lambda writes renomme, erreur and liens through references, and they are read
            // only after execute returns.
            renomme = PupilFileMaintenance::renomme(*m_env.system, fichier, nouveauNom, &erreur, &liens);
        });
    if (!renomme) {
        Dialogs::warning(this, QStringLiteral("Renommer"), erreur);
        return false;
    }
    Dialogs::information(this, QStringLiteral("Pour information:"),
                         QStringLiteral("Fichier renommé; %1 lien(s) de classe refait(s).").arg(liens));
    // Clearing the field fires textChanged, which empties the tree of the old name.
    Edit_fichier1->clear();
    emit fichiersModifies();
    return true;
}

bool MaintenanceTab::fusionne_deux_fichiers()
{
    QString erreur;
    bool reunis = false;
    const QString fichier1 = QDir::fromNativeSeparators(Edit_fichier1->text());
    // Unlike rename and delete, the merge needs no system service.
    const QString fichier2 = QDir::fromNativeSeparators(Edit_fichier2->text());
    // Both files may live on the server and wait for a pupil's save there.
    BackgroundWork::execute(this, QStringLiteral("Fusion"), QStringLiteral("Réunion des deux fichiers en cours…"),
                            [&] { reunis = PupilFileMaintenance::fusionne(fichier1, fichier2, &erreur); });
    if (!reunis) {
        Dialogs::warning(this, QStringLiteral("Fusion"), erreur);
        return false;
    }
    Dialogs::information(this, QStringLiteral("Pour information:"),
                         QStringLiteral("Les deux fichiers ont été réunis.\nLe fichier 1 peut maintenant être "
                                        "supprimé avec \"Supprimer fichier1\"."));
    // File 1 still exists after the merge, so its field stays filled and its tree is read again.
    montre_fichier1();
    emit fichiersModifies();
    return true;
}

bool MaintenanceTab::supprime_fichier()
{
    QString erreur;
    QString nom;
    const QString fichier = QDir::fromNativeSeparators(Edit_fichier1->text());
    bool supprime = false;
    if (m_env.system)
        BackgroundWork::execute(this, QStringLiteral("Supprimer"), QStringLiteral("Suppression en cours…"), [&] {
            // nom receives the name the file took in the recovery folder.
            supprime = PupilFileMaintenance::supprime(*m_env.system, m_env.programFolder, fichier, &erreur, &nom);
        });
    if (!supprime) {
        Dialogs::warning(this, QStringLiteral("Supprimer"), erreur);
        return false;
    }
    // Cleared before the message is built, which still uses fichier, the name read above.
    Edit_fichier1->clear();
    QString texte = QStringLiteral("Fichier récupérable dans le dossier 'CorbeilleTabulon'");
    // An earlier copy of that name is kept there: say which name this one took.
    if (nom.compare(QFileInfo(fichier).fileName(), Qt::CaseInsensitive) != 0)
        texte += QStringLiteral("\nsous le nom \"%1\".").arg(nom);
    Dialogs::information(this, QStringLiteral("Pour information:"), texte);
    // Emitted only on success, as in the other two actions.
    emit fichiersModifies();
    return true;
}
