#include "widgets/BackgroundWork.h"

#include "widgets/PupilMessageBox.h"
#include "widgets/ScreenReader.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace {

// A quick save shows nothing: the box comes only when the wait is felt.
int g_delaiAvisMs = 400;
bool g_enCours = false;

// Escape and the close box end a dialog through reject(): this one stays
// until the work is over.
template <class Boite>
class SansFermeture : public Boite
{
public:
    using Boite::Boite;
    void reject() override {}
};

// The teacher's windows keep the toolkit's look: a text and a busy bar.
class AvisSimple : public QDialog
{
public:
    AvisSimple(QWidget *parent, const QString &titre, const QString &texte)
        : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    {
        setWindowTitle(titre);
        setModal(true);
        auto *colonne = new QVBoxLayout(this);
        auto *label = new QLabel(texte, this);
        label->setObjectName(QStringLiteral("Texte_message"));
        colonne->addWidget(label);
        auto *barre = new QProgressBar(this);
        barre->setRange(0, 0);
        barre->setTextVisible(false);
        colonne->addWidget(barre);
    }
};

std::unique_ptr<QDialog> nouvelAvis(QWidget *parent, const QString &titre, const QString &texte)
{
    std::unique_ptr<QDialog> avis;
    if (PupilMessageBox::pourEleve(parent))
        avis = std::make_unique<SansFermeture<PupilMessageBox>>(parent, titre, texte, QStringList());
    else
        avis = std::make_unique<SansFermeture<AvisSimple>>(parent, titre, texte);
    avis->setObjectName(QStringLiteral("Avis_travail_en_cours"));
    return avis;
}

} // namespace

namespace BackgroundWork {

void execute(QWidget *parent, const QString &titre, const QString &texte, const std::function<void()> &travail)
{
    // Inside another wait (a save asked for while one runs), or before the
    // application exists: no second loop, no second box.
    if (g_enCours || !QCoreApplication::instance()) {
        travail();
        return;
    }
    g_enCours = true;

    auto fini = std::make_shared<std::atomic_bool>(false);
    QThread *fil = QThread::create([travail, fini] {
        travail();
        fini->store(true);
    });
    QEventLoop boucle;
    QObject::connect(fil, &QThread::finished, &boucle, &QEventLoop::quit, Qt::QueuedConnection);

    std::unique_ptr<QDialog> avis;
    QTimer montre;
    montre.setSingleShot(true);
    QObject::connect(&montre, &QTimer::timeout, &boucle, [&] {
        if (fini->load())
            return;
        avis = nouvelAvis(parent, titre, texte);
        avis->show();
        ScreenReader::annonce(avis.get(), texte);
        // The box is modal now: the windows under it take no input, so the
        // loop may take every event, the box's own too.
        boucle.quit();
    });
    fil->start();
    montre.start(g_delaiAvisMs);

    // Until the box shows, the input stays queued for after the work.
    while (!fini->load() && !avis)
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
    while (!fini->load())
        boucle.exec();
    fil->wait();
    delete fil;
    if (avis)
        avis->hide();
    g_enCours = false;
}

void setDelaiAvisForTesting(int ms)
{
    g_delaiAvisMs = ms;
}

} // namespace BackgroundWork
