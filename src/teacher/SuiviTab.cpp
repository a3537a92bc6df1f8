/*
 * A teacher's follow-up tab: the teacher picks a school and a school year, the test, the result
 * and the order, then builds a list of pupils, shown as a tree beside a report panel for the
 * selected pupil. Building runs on a worker thread through ClassFollowUp::construit, with a
 * Travail shared by the thread and the tab. A timer polls the Travail's progress counters while
 * the thread runs. The thread's finished signal brings the result back to termine, which saves the
 * list, fills the tree and shows the extra buttons. The destructor stops a build still running
 * through the shared stop flag and waits for it.
 */
#include "teacher/SuiviTab.h"

#include "core/ClassFollowUp.h"
#include "core/Clock.h"
#include "core/Paths.h"
#include "core/PupilFolders.h"
#include "core/RecordsList.h"
#include "stats/PupilReportPanel.h"
#include "teacher/TestSelectionBox.h"
#include "timedtest/TTexte.h"
#include "widgets/Dialogs.h"
#include "widgets/Naming.h"
#include "widgets/PupilDetailView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The last entry of the school box, meaning no school: the year box is hidden, the request carries
// an empty school, and the list is built without classes or records.
const QString kAucun = QStringLiteral("aucun");

QRadioButton *radio(const QString &nom, const QString &texte, QWidget *parent)
{
    // The radio button's text serves as its accessible name.
    return nomme(new QRadioButton(texte, parent), nom, texte);
}

QPushButton *bouton(const QString &nom, const QString &texte, QWidget *parent)
{
    // The text is trimmed for the accessible name, so "Imprimer " is announced without its
    // trailing blank.
    return nomme(new QPushButton(texte, parent), nom, texte.trimmed());
}

} // namespace

// What the worker and the window share: the worker writes, the window reads
// once the thread has finished (progress excepted, read while it runs).
struct SuiviTab::Travail
{
    // Filled in the main thread before the thread starts; the worker only reads it.
    ClassFollowUp::Demande demande;
    // Written by the worker and read by termine once the thread has finished.
    ClassFollowUp::Liste liste;
    // The worker's progress callback stores the counts here, and the timer reads them every 50 ms.
    std::atomic<int> fait{0};
    std::atomic<int> total{0};
    // Set by the destructor; the progress callback returns its negation, which tells construit
    // whether to go on.
    std::atomic<bool> arret{false};
};

SuiviTab::SuiviTab(SessionState &state, const Environment &env, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_env(env)
{
    auto *labelEtab = new QLabel(QStringLiteral("Etablissement:"), this);
    ComboBox1 = nomme(new QComboBox(this), QStringLiteral("ComboBox1"), QStringLiteral("Etablissement"));
    labelEtab->setBuddy(ComboBox1);
    Label_annee = new QLabel(QStringLiteral("Année scolaire:"), this);
    ComboBox2 = nomme(new QComboBox(this), QStringLiteral("ComboBox2"), QStringLiteral("Année scolaire"));
    Label_annee->setBuddy(ComboBox2);

    // The test box is given the object names of its four inner widgets.
    GroupBox11 = new TestSelectionBox(QStringLiteral("Test affiché"),
                                      {QStringLiteral("RadioButton2"), QStringLiteral("DateTimePicker2"),
                                       QStringLiteral("RadioButton16"), QStringLiteral("DateTimePicker5")},
                                      this);
    GroupBox11->setObjectName(QStringLiteral("GroupBox11"));

    auto *groupeResultat = nomme(new QGroupBox(QStringLiteral("Résultat affiché:"), this),
                                 QStringLiteral("GroupBox14"), QStringLiteral("Résultat affiché:"));
    RadioButton7 = radio(QStringLiteral("RadioButton7"), QStringLiteral("Score"), groupeResultat);
    RadioButton9 = radio(QStringLiteral("RadioButton9"), QStringLiteral("Rapidité"), groupeResultat);
    // Score and sorting by result are the checked choices at start.
    RadioButton7->setChecked(true);
    auto *ligneResultat = new QHBoxLayout(groupeResultat);
    ligneResultat->addWidget(RadioButton7);
    ligneResultat->addWidget(RadioButton9);

    auto *groupeTri = nomme(new QGroupBox(QStringLiteral("Trier par:"), this), QStringLiteral("GroupBox19"),
                            QStringLiteral("Trier par:"));
    RadioButton25 = radio(QStringLiteral("RadioButton25"), QStringLiteral("Nom"), groupeTri);
    RadioButton26 = radio(QStringLiteral("RadioButton26"), QStringLiteral("Résultat"), groupeTri);
    RadioButton37 = radio(QStringLiteral("RadioButton37"), QStringLiteral("Date"), groupeTri);
    RadioButton26->setChecked(true);
    auto *ligneTri = new QHBoxLayout(groupeTri);
    ligneTri->addWidget(RadioButton25);
    ligneTri->addWidget(RadioButton26);
    ligneTri->addWidget(RadioButton37);

    Button3 = bouton(QStringLiteral("Button3"), QStringLiteral("Créer liste élèves"), this);
    m_progression = nomme(new QProgressBar(this), QStringLiteral("Progression_liste"),
                          QStringLiteral("Lecture des fichiers des élèves"));
    // The progress bar and the three list buttons stay hidden until a build starts or a list
    // exists.
    m_progression->setVisible(false);
    Button_dev = bouton(QStringLiteral("Button_dev"), QStringLiteral("Développer"), this);
    Button_red = bouton(QStringLiteral("Button_red"), QStringLiteral("Réduire"), this);
    Button_impr_list = bouton(QStringLiteral("Button_impr_list"), QStringLiteral("Imprimer "), this);
    for (QPushButton *b : {Button_dev, Button_red, Button_impr_list})
        b->setVisible(false);

    TreeView1 = nomme(new QTreeWidget(this), QStringLiteral("TreeView1"), QStringLiteral("Liste des élèves"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    // The list is laid out with dots and blanks: a fixed pitch keeps it in columns.
    QFont fixe(QStringLiteral("Courier New"));
    // With the style hint, Qt can fall back to another fixed-pitch font where Courier New is
    // missing.
    fixe.setStyleHint(QFont::TypeWriter);
    TreeView1->setFont(fixe);
    // Long lines scroll rather than lose their end (the results are there).
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *gauche = new QVBoxLayout;
    auto *choix = new QGridLayout;
    choix->addWidget(labelEtab, 0, 0);
    choix->addWidget(ComboBox1, 0, 1);
    choix->addWidget(Label_annee, 1, 0);
    choix->addWidget(ComboBox2, 1, 1);
    gauche->addLayout(choix);
    gauche->addWidget(GroupBox11);
    gauche->addWidget(groupeResultat);
    gauche->addWidget(groupeTri);
    gauche->addWidget(Button3);
    gauche->addWidget(m_progression);
    auto *ligneBoutons = new QHBoxLayout;
    ligneBoutons->addWidget(Button_dev);
    ligneBoutons->addWidget(Button_red);
    gauche->addLayout(ligneBoutons);
    gauche->addWidget(Button_impr_list);
    gauche->addStretch();
    // The detail of the selected pupil beside the tree; the teacher moves
    // the split to read long names or wide grids.
    m_bilan = new PupilReportPanel(m_state, this);
    // The criterion is asked for each time the panel needs it, so it follows the box's current
    // choice and the state's options.
    m_bilan->setCritere([this] { return GroupBox11->critere(m_state.masquer_tests_incomplets, m_state.objectifs); });
    auto *partage = new QSplitter(Qt::Horizontal, this);
    partage->addWidget(TreeView1);
    partage->addWidget(m_bilan);
    // Neither side can be collapsed to nothing; when the window is resized, the tree takes the
    // extra width and the detail keeps its own.
    partage->setChildrenCollapsible(false);
    partage->setStretchFactor(0, 1);
    partage->setStretchFactor(1, 0);
    m_separation = partage;
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(10, 10, 10, 10);
    rangee->addLayout(gauche);
    rangee->addWidget(partage, 1);

    // Polls the shared progress counters while a build runs; started and stopped with the build.
    m_suivi = new QTimer(this);
    m_suivi->setInterval(50);
    connect(m_suivi, &QTimer::timeout, this, [this] {
        if (!m_partage)
            return;
        // The maximum is kept at 1 or more before the worker has reported a total, since a range
        // of 0 to 0 makes QProgressBar show a busy indicator; with a total of 0 the bar reads 0 of
        // 1.
        m_progression->setMaximum(qMax(1, int(m_partage->total)));
        m_progression->setValue(m_partage->fait);
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &SuiviTab::ComboBox1Change);
    connect(Button3, &QPushButton::clicked, this, &SuiviTab::Button_liste_elevesClick);
    connect(Button_dev, &QPushButton::clicked, TreeView1, &QTreeWidget::expandAll);
    connect(Button_red, &QPushButton::clicked, TreeView1, &QTreeWidget::collapseAll);
    connect(Button_impr_list, &QPushButton::clicked, this, &SuiviTab::Button_impr_listClick);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &SuiviTab::TreeView1Changing);
}

void SuiviTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The split is placed once, on the first show where the splitter has a width; a tab not yet
    // laid out has none.
    const int largeur = m_separation->width();
    if (m_separationPlacee || largeur <= 0)
        return;
    m_separationPlacee = true;
    // The detail side gets its readable width, but no more than two thirds. For example, with a
    // splitter 900 wide and a readable width of 700, the detail gets 600 and the tree gets 900 -
    // 600 minus the handle's width.
    const int detail = std::min(m_bilan->vue()->largeurLisible(), largeur * 2 / 3);
    m_separation->setSizes({largeur - detail - m_separation->handleWidth(), detail});
}

SuiviTab::~SuiviTab()
{
    // A non-null m_travail means termine has not run, so the thread may still be working.
    if (m_travail) {
        // Closed while the list is being built: stop the work, and since the
        // thread's end will never reach this tab, delete the thread here.
        m_partage->arret = true;
        m_travail->wait();
        delete m_travail;
        // Balances the busy cursor set when the build started, which termine would otherwise have
        // restored.
        QApplication::restoreOverrideCursor();
    }
}

void SuiviTab::charge()
{
    // Dates start from the environment's clock when one is given, else from the system date.
    GroupBox11->initialise_dates(m_env.clock ? m_env.clock->now().date() : QDate::currentDate());

    // Signals are blocked while the box is refilled, so ComboBox1Change runs only once, called
    // explicitly below, rather than on every clear and insertion.
    const QSignalBlocker bloque(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(PupilFolders::listSubfolders(m_state.dossier_eleves));
    // "aucun" is added after the school folders, so it always ends the list.
    ComboBox1->addItem(kAucun);
    // The school this workstation works for comes first to the eye.
    const int ici = ComboBox1->findText(m_state.nom_etablissement);
    // A school not found gives -1, which falls back to the first entry.
    ComboBox1->setCurrentIndex(ici >= 0 ? ici : 0);
    ComboBox1Change();
}

void SuiviTab::ComboBox1Change()
{
    const bool aucun = ComboBox1->currentText() == kAucun;
    ComboBox2->clear();
    Label_annee->setVisible(!aucun);
    ComboBox2->setVisible(!aucun);
    if (aucun)
        return;
    // Only subfolders whose names start with 2 are offered as years. The last one listed is
    // selected; with none, the index -1 leaves the box empty.
    ComboBox2->addItems(PupilFolders::listSubfolders(Paths::join(m_state.dossier_eleves, ComboBox1->currentText()),
                                                     QStringLiteral("2*")));
    ComboBox2->setCurrentIndex(ComboBox2->count() - 1);
}

QString SuiviTab::dossierStats() const
{
    // With no local statistics folder set, the list goes to Statistiques under the program folder.
    return m_state.dossier_stats_local.isEmpty()
               ? Paths::join(m_env.programFolder, QStringLiteral("Statistiques"))
               : m_state.dossier_stats_local;
}

bool SuiviTab::Button_liste_elevesClick()
{
    // A build already running refuses a second one; the button is also disabled meanwhile.
    if (m_travail)
        return false;
    // A fresh Travail is made for each build. The whole request is copied here from the widgets
    // and the state, in the main thread, so the worker reads no widget.
    m_partage = std::make_shared<Travail>();
    ClassFollowUp::Demande &d = m_partage->demande;
    d.dossierEleves = m_state.dossier_eleves;
    const bool aucun = ComboBox1->currentText() == kAucun;
    d.etablissement = aucun ? QString() : ComboBox1->currentText();
    d.annee = ComboBox2->currentText();
    d.premier = GroupBox11->premier()->isChecked();
    // The date comes from the picker that matches the chosen test: the first test's date or the
    // last test's.
    d.date = d.premier ? GroupBox11->datePremier()->date() : GroupBox11->dateDernier()->date();
    d.mesure = RadioButton9->isChecked() ? ClassFollowUp::Mesure::Vitesse : ClassFollowUp::Mesure::Score;
    d.ordre = RadioButton25->isChecked()   ? ClassFollowUp::Ordre::Nom
              : RadioButton37->isChecked() ? ClassFollowUp::Ordre::Date
                                           : ClassFollowUp::Ordre::Resultat;
    d.masquerIncomplets = m_state.masquer_tests_incomplets;
    d.objectifs = m_state.objectifs;
    // An acceptable time that is not positive falls back to 4.
    d.tempsAcceptable = m_state.temps_acceptable > 0 ? m_state.temps_acceptable : 4;
    d.maintenant = m_env.clock ? m_env.clock->now() : QDateTime::currentDateTime();

    Button3->setEnabled(false);
    m_progression->setValue(0);
    m_progression->setVisible(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_suivi->start();

    // The thread keeps its own copy of the shared pointer, so the Travail lives as long as the
    // thread needs it, even after termine moves m_partage out.
    const std::shared_ptr<Travail> partage = m_partage;
    m_travail = QThread::create([partage] {
        partage->liste = ClassFollowUp::construit(partage->demande, [partage](int fait, int total) {
            partage->fait = fait;
            partage->total = total;
            // Returning false asks construit to stop; fait and total feed the progress bar.
            return !partage->arret;
        });
    });
    // finished is emitted from the worker thread; through the automatic connection, termine then
    // runs in the main thread.
    connect(m_travail, &QThread::finished, this, &SuiviTab::termine);
    m_travail->start();
    return true;
}

void SuiviTab::termine()
{
    m_suivi->stop();
    // The thread is deleted with deleteLater because this runs from its own finished signal.
    // Clearing m_travail lets the next build start and tells the destructor that nothing is
    // running.
    m_travail->deleteLater();
    m_travail = nullptr;
    QApplication::restoreOverrideCursor();
    m_progression->setVisible(false);
    Button3->setEnabled(true);
    // Moving the pointer out leaves m_partage empty, so the timer's lambda stops reading it.
    const std::shared_ptr<Travail> partage = std::move(m_partage);
    // An interrupted build leaves the previous tree, paths and records as they were.
    if (partage->liste.interrompue)
        return;

    const ClassFollowUp::Demande &demande = partage->demande;
    // Records are saved and kept in the state only for a list of one school.
    const bool avecRecords = !demande.etablissement.isEmpty();
    QString erreur;
    // A failed save is reported, but the list is still shown.
    if (!ClassFollowUp::enregistre(partage->liste, dossierStats(), avecRecords, &erreur))
        Dialogs::warning(this, QStringLiteral("Liste élèves"), erreur);
    if (avecRecords)
        m_state.liste_records = partage->liste.records;
    // The tree, its paths and the printed list all show the list just built,
    // which is what the file holds once saved; when the save failed they
    // still agree with each other, so that a node chosen is that pupil.
    m_lignes = partage->liste.lignes;
    m_chemins = partage->liste.chemins;
    // Decides, in TreeView1Changing, whether nodes are looked at for a class line.
    m_sansClasses = demande.etablissement.isEmpty();
    // A class's reports are those of the school the list was built for.
    m_bilan->setEcole(m_sansClasses ? BilanExport::Ecole{}
                                    : BilanExport::Ecole{demande.etablissement,
                                                         PupilFolders::schoolFolder(demande.dossierEleves,
                                                                                    demande.etablissement)});
    charge_arbre(m_lignes);
    // Both the text and the accessible name now say that the next click rebuilds the list.
    Button3->setText(QStringLiteral("Rafraîchir liste"));
    Button3->setAccessibleName(QStringLiteral("Rafraîchir liste"));
    for (QPushButton *b : {Button_dev, Button_red, Button_impr_list})
        b->setVisible(true);
    // Only the first top-level node is opened.
    if (TreeView1->topLevelItemCount() > 0)
        TreeView1->topLevelItem(0)->setExpanded(true);
    emit listeConstruite();
}

void SuiviTab::charge_arbre(const QStringList &lignes)
{
    TreeView1->clear();
    QList<QTreeWidgetItem *> items;
    // The loop relies on each node's parent index pointing to an earlier node, as
    // items.at(n.parent) reads it; a negative parent puts the node at top level.
    const QList<ClassFollowUp::Noeud> noeuds = ClassFollowUp::arbre(lignes);
    items.reserve(noeuds.size());
    for (qsizetype i = 0; i < noeuds.size(); ++i) {
        const ClassFollowUp::Noeud &n = noeuds.at(i);
        auto *item = n.parent < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(items.at(n.parent));
        item->setText(0, n.texte);
        // The node's index is stored on the item, and TreeView1Changing uses it as an index into
        // m_chemins.
        item->setData(0, Qt::UserRole, int(i));
        items.append(item);
    }
}

void SuiviTab::Button_impr_listClick()
{
    // Nothing has been built yet, so there is no list to print.
    if (m_lignes.isEmpty()) {
        Dialogs::information(this, QStringLiteral("Fichier non trouvé"), QStringLiteral("Impossible d'imprimer!"));
        return;
    }
    // The text window is made on first use and kept, as a child of the tab, for later prints.
    if (!m_texte)
        m_texte = new TTexte(this);
    m_texte->setTexte(m_lignes);
    m_texte->afficher(QStringLiteral("Liste élèves "));
}

// A pupil is shown with the class he is listed under: the class line is his
// parent in a list of classes. The list without establishment has no class
// lines (its header counts the pupils), so its pupils go without a class.
void SuiviTab::TreeView1Changing(QTreeWidgetItem *item)
{
    // No item, or an index with no path in m_chemins, empties the report panel.
    const int index = item ? item->data(0, Qt::UserRole).toInt() : -1;
    if (index < 0 || index >= m_chemins.size()) {
        m_bilan->TreeView1Changing(QString(), QString());
        return;
    }
    QString ligneClasse;
    if (!m_sansClasses) {
        // Depth counts ancestors: a node with one ancestor is itself the class line, and a node
        // with two takes its parent's line; top-level nodes get no class.
        int profondeur = 0;
        for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
            ++profondeur;
        if (profondeur == 1)
            ligneClasse = item->text(0);
        else if (profondeur == 2)
            ligneClasse = item->parent()->text(0);
    }
    // The path at the node's index goes to the panel with the class line, which is empty when none
    // applies.
    m_bilan->TreeView1Changing(m_chemins.at(index), ligneClasse);
}
