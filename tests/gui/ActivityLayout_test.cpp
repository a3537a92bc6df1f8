/*
 * Plays each training activity as a pupil would: it opens the activity, types right and wrong
 * answers against a manual clock and forces the feedback timers to fire. The layout is checked at
 * each step on three offscreen screens that main prepares before the application exists. An
 * Activite holds the callbacks for one activity. A Surveillance keeps the first size it saw for
 * each named widget across calls to regarde and gathers faults as text. The fixture's SessionState
 * and Environment are shared by every activity it opens. The second test closes each activity,
 * with its feedback on screen or between questions, by a close event or by Return on "Retour au
 * menu", and checks that it disappears.
 */
#include "core/Catalogue.h"
#include "core/Clock.h"
#include "core/RandomSource.h"
#include "core/SessionState.h"
#include "training/TAdd.h"
#include "training/Tapprent.h"
#include "training/Tclavier.h"
#include "training/Tperfect.h"
#include "training/Treflechies.h"
#include "widgets/DesignScaler.h"
#include "widgets/Dialogs.h"
#include "widgets/ReturnToMenuButton.h"
#include "support/Capture.h"
#include "support/LayoutFit.h"
#include "support/OffscreenScreens.h"
#include "support/Wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// An activity as a pupil plays it: how to open it, answer right, answer
// wrong (where the activity has a wrong answer that leaves the question
// open) and let its feedback pass.
struct Activite
{
    const char *nom;
    std::function<std::unique_ptr<QDialog>()> ouvre;
    std::function<void(QDialog *)> juste;
    // May be empty, as for Tperfect; callers test it before calling.
    std::function<void(QDialog *)> faux;
};

// What a pupil would see go wrong in a window as it is played: a text cut, a
// control out of its panel, an answer field that changes height, a control
// that grows far beyond the size it was first seen at.
class Surveillance
{
public:
    // The window is not owned; it must outlive the Surveillance.
    explicit Surveillance(QDialog *fenetre) : m_fenetre(fenetre) {}

    // The first sighting of a visible named widget records its size. Later sightings flag any
    // height change in a line edit, and an area more than four times the first. From 100×20
    // (2000), 200×41 (8200) is flagged and 200×40 (8000) is not.
    void regarde(const QString &etape)
    {
        retourLibre(etape);
        for (const QString &f : LayoutFit::fautes(m_fenetre))
            m_fautes << etape + QStringLiteral(" : ") + f;
        for (QWidget *w : m_fenetre->findChildren<QWidget *>()) {
            // Hidden widgets, widgets in another window and unnamed widgets are skipped, so their
            // sizes are never recorded or compared.
            if (!w->isVisible() || w->window() != m_fenetre || w->objectName().isEmpty())
                continue;
            const auto vu = m_premieres.constFind(w);
            if (vu == m_premieres.cend()) {
                m_premieres.insert(w, w->size());
                continue;
            }
            const bool champ = qobject_cast<QLineEdit *>(w) != nullptr;
            if ((champ && w->height() != vu->height())
                || w->width() * w->height() > 4 * vu->width() * vu->height())
                m_fautes << QStringLiteral("%1 : %2 a grandi de %3×%4 à %5×%6")
                                .arg(etape, w->objectName())
                                .arg(vu->width())
                                .arg(vu->height())
                                .arg(w->width())
                                .arg(w->height());
        }
    }

    QStringList fautes() const { return m_fautes; }

    // The way back is never hidden under another control.
    void retourLibre(const QString &etape)
    {
        const QWidget *retour = m_fenetre->findChild<QWidget *>(QStringLiteral("Button_retour_menu"));
        if (!retour || !retour->isVisible()) {
            m_fautes << etape + QStringLiteral(" : pas de « Retour au menu » visible");
            return;
        }
        // Rectangles are compared in window coordinates; the button's own ancestors and
        // descendants are skipped because they overlap it by construction.
        const QRect place(retour->mapTo(m_fenetre, QPoint()), retour->size());
        for (QWidget *w : m_fenetre->findChildren<QWidget *>()) {
            if (w == retour || !w->isVisible() || w->window() != m_fenetre || w->isAncestorOf(retour)
                || retour->isAncestorOf(w) || w->objectName().isEmpty())
                continue;
            if (QRect(w->mapTo(m_fenetre, QPoint()), w->size()).intersects(place))
                m_fautes << etape + QStringLiteral(" : %1 couvre « Retour au menu »").arg(w->objectName());
        }
    }

private:
    QDialog *m_fenetre;
    QHash<QWidget *, QSize> m_premieres;
    QStringList m_fautes;
};

class ActivityLayoutTest : public ::testing::Test
{
protected:
    // Every activity of a test is built from this one session, and the activities table below
    // changes it further before opening Tapprent.
    void SetUp() override
    {
        Dialogs::setTestMode(true);
        s.temps_acceptable = 5;
        s.eleve.nom = QStringLiteral("Martin");
        s.eleve.prenom = QStringLiteral("Léa");
        s.ordre_rangement_items = QStringLiteral("valeur produit");
        s.nombre_items_par_bloc = 3;
        s.formule_recursive = QStringLiteral("1.1.1.3");
        s.produits_etudies = Catalogue::liste_produits_tables(QStringLiteral("tables_classiques"));
        s.perfectionnement_temps_initial = 8;
        s.perfectionnement_temps_final = 4;
        env.clock = &clock;
        env.random = &random;
    }

    void TearDown() override { Dialogs::setTestMode(false); }

    // The clock moves delaiMs before the first key, then 100 ms after each character. Keys are
    // sent as Latin-1 characters, which covers the digits typed here.
    void tape(QWidget *champ, const QString &texte, qint64 delaiMs = 800)
    {
        clock.advanceMs(delaiMs);
        for (QChar c : texte) {
            QTest::keyClick(champ, c.toLatin1());
            clock.advanceMs(100);
        }
    }

    // The feedback's delay runs out now.
    static void laissePasser(QDialog *f)
    {
        // Only active feedback timers are restarted with no delay, so a stopped timer is not set
        // off; the short wait lets them fire.
        for (QTimer *t : f->findChildren<QTimer *>()) {
            const QString nom = t->objectName();
            if (t->isActive() && (nom == QLatin1String("Timer1") || nom == QLatin1String("Timer_affichage")))
                t->start(0);
        }
        QTest::qWait(5);
    }

    static QLineEdit *champ(QDialog *f, int n = 1)
    {
        return f->findChild<QLineEdit *>(QStringLiteral("MaskEdit%1").arg(n));
    }

    QList<Activite> activites()
    {
        // Types the expected answer into the first answer field.
        const auto jeuJuste = [this](QDialog *f, const QString &attendu) {
            tape(champ(f), attendu);
        };
        // Same length as the expected answer but all 9s, or all 8s when it starts with 9, so it
        // never matches: "42" gives "99" and "96" gives "88".
        const auto mauvais = [](const QString &attendu) {
            return QString(attendu.size(), attendu.startsWith(u'9') ? u'8' : u'9');
        };
        return {
            {"TAdd", [this] { return std::make_unique<TAdd>(s, env); },
             [jeuJuste](QDialog *f) { jeuJuste(f, static_cast<TAdd *>(f)->jeu().round().attendu()); },
             [this, mauvais](QDialog *f) { tape(champ(f), mauvais(static_cast<TAdd *>(f)->jeu().round().attendu())); }},
            {"Treflechies", [this] { return std::make_unique<Treflechies>(s, env); },
             [jeuJuste](QDialog *f) { jeuJuste(f, static_cast<Treflechies *>(f)->jeu().round().attendu()); },
             [this, mauvais](QDialog *f) {
                 tape(champ(f), mauvais(static_cast<Treflechies *>(f)->jeu().round().attendu()));
             }},
            {"Tclavier", [this] { return std::make_unique<Tclavier>(s, env); },
             [jeuJuste](QDialog *f) { jeuJuste(f, f->findChild<QLabel *>(QStringLiteral("label_quest1"))->text()); },
             [this](QDialog *f) {
                 const QString cible = f->findChild<QLabel *>(QStringLiteral("label_quest1"))->text();
                 // Only the first character of the target is used: it is raised by one, except
                 // that '5' becomes '4'; so "3" gets "4". The shorter 300 ms delay is used.
                 tape(champ(f), QString(QChar(cible[0] == u'5' ? u'4' : QChar(cible[0].unicode() + 1))), 300);
             }},
            {"Tperfect",
             [this] {
                 auto f = std::make_unique<Tperfect>(s, env);
                 f->setNiveau(1);
                 return f;
             },
             [this](QDialog *f) { perfectJuste(static_cast<Tperfect *>(f)); }, {}},
            {"Tapprent",
             [this] {
                 // Sets the products to memorise on the shared session before building the window.
                 s.produits_a_memoriser = {QStringLiteral("0607"), QStringLiteral("0708"), QStringLiteral("0809")};
                 return std::make_unique<Tapprent>(s, env);
             },
             [this](QDialog *f) { apprentJuste(f); },
             [](QDialog *f) {
                 if (auto *passe = f->findChild<QPushButton *>(QStringLiteral("Button_je_passe")); passe && passe->isVisible())
                     QTest::mouseClick(passe, Qt::LeftButton);
             }},
        };
    }

    void perfectJuste(Tperfect *f)
    {
        auto *ok = f->findChild<QPushButton *>(QStringLiteral("Button_OK"));
        if (!ok->isVisible())
            return;
        const auto &q = f->perfectionnement().question();
        const int n = int(q.paires.size());
        for (int ligne = 0; ligne < n; ++ligne) {
            const auto &p = q.paires[n - 1 - ligne];
            QLineEdit *premier = champ(f, 2 * ligne + 1);
            QLineEdit *second = champ(f, 2 * ligne + 2);
            const bool inverse = premier->isReadOnly() && premier->text() == p.b;
            tape(premier, premier->isReadOnly() ? QString() : (inverse ? p.b : p.a), 200);
            tape(second, second->isReadOnly() ? QString() : (inverse ? p.a : p.b), 200);
        }
        QTest::keyClick(ok, Qt::Key_Space);
    }

    void apprentJuste(QDialog *f)
    {
        // The ready screen's "OUI" or "OK" first, when it is there.
        if (auto *pret = f->findChild<QPushButton *>(QStringLiteral("BitBtn3")); pret->isVisible())
            QTest::mouseClick(pret, Qt::LeftButton);
        if (auto *ok = f->findChild<QPushButton *>(QStringLiteral("ButtonOK")); ok->isVisible())
            QTest::mouseClick(ok, Qt::LeftButton);
        // The operands are the text before the multiplication sign and the first space-separated
        // word after it: "6×7" followed by a space gives 42. Nothing is typed when there is no
        // sign or the field is hidden.
        const QString texte = f->findChild<QLabel *>(QStringLiteral("label_quest1"))->text();
        const int signe = int(texte.indexOf(QChar(0xD7)));
        if (signe < 0 || !champ(f)->isVisible())
            return;
        tape(champ(f), QString::number(texte.left(signe).toInt() * texte.mid(signe + 1).section(u' ', 0, 0).toInt()),
             500);
    }

    SessionState s;
    // The fixed clock and seed make each activity draw the same questions on each run.
    ManualClock clock{QDateTime(QDate(2026, 12, 10), QTime(9, 15, 0))};
    SeededRandom random{20261211};
    Environment env;
};

void placeSur(QDialog *fenetre, QScreen *ecran)
{
    // Moves the window 10 pixels inside the screen's available area. winId() creates the native
    // window so windowHandle() exists before the screen is set on it.
    fenetre->move(ecran->availableGeometry().topLeft() + QPoint(10, 10));
    fenetre->winId();
    fenetre->windowHandle()->setScreen(ecran);
}

// Each activity played through several questions, right and wrong answers
// and their banners, on the three screens schools have: at every step the
// texts are whole, the controls stay in their panels and nothing grows on
// its own (the answer field keeps its height through the whole game).
TEST_F(ActivityLayoutTest, EveryActivityStaysWholeThroughSeveralQuestionsAtThreeScreenSizes)
{
    const QList<QScreen *> ecrans = QGuiApplication::screens();
    // The three screens are prepared by main.
    ASSERT_EQ(ecrans.size(), 3);
    QStringList fautes;
    for (QScreen *ecran : ecrans) {
        const QString taille = QStringLiteral("%1×%2").arg(ecran->size().width()).arg(ecran->size().height());
        for (const Activite &a : activites()) {
            SCOPED_TRACE(taille.toStdString() + " " + a.nom);
            std::unique_ptr<QDialog> f = a.ouvre();
            placeSur(f.get(), ecran);
            f->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
            // Each activity is expected to fill the available area of its screen.
            EXPECT_EQ(f->size(), ecran->availableGeometry().size());
            Surveillance surveillance(f.get());
            surveillance.regarde(taille + QLatin1Char(' ') + QLatin1String(a.nom) + QStringLiteral(" ouverte"));
            for (int question = 1; question <= 6; ++question) {
                const QString etape = QStringLiteral("%1 %2 question %3").arg(taille, QLatin1String(a.nom)).arg(question);
                // Questions 2 and 5 get a wrong answer first, where the activity has one, and the
                // layout is checked after the wrong answer, the right one and the feedback.
                if (a.faux && question % 3 == 2) {
                    a.faux(f.get());
                    surveillance.regarde(etape + QStringLiteral(" (faux)"));
                }
                a.juste(f.get());
                surveillance.regarde(etape + QStringLiteral(" (juste)"));
                laissePasser(f.get());
                surveillance.regarde(etape + QStringLiteral(" (suivante)"));
            }
            Capture::garde(f.get(), taille + QLatin1Char('-') + QLatin1String(a.nom) + QStringLiteral("-en-jeu"));
            fautes << surveillance.fautes();
            f->hide();
        }
    }
    // The same fault repeats at each step, so duplicates are dropped before the count is reported.
    fautes.removeDuplicates();
    EXPECT_TRUE(fautes.isEmpty()) << fautes.size() << " fautes\n" << fautes.join(u'\n').toStdString();
}

// The close box, as the window manager asks for it, closes every activity
// at once, between questions or with its feedback on screen; "Retour au
// menu" does the same from the keyboard, in the same place in every
// activity, records what the close box records and is never pressed by the
// Return that ends an answer.
TEST_F(ActivityLayoutTest, TheCloseBoxAndRetourAuMenuCloseEveryActivityAtAnyMoment)
{
    for (const Activite &a : activites()) {
        for (const bool pendantLeRetour : {false, true}) {
            for (const bool parLeBouton : {false, true}) {
                SCOPED_TRACE(std::string(a.nom) + (pendantLeRetour ? " feedback on screen" : " between questions")
                             + (parLeBouton ? " Retour au menu" : " close box"));
                // Cleared so that what the closing records can be counted on its own.
                s.eleve.lignes_seance.clear();
                std::unique_ptr<QDialog> f = a.ouvre();
                f->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
                a.juste(f.get());
                laissePasser(f.get());
                a.juste(f.get());
                // With pendantLeRetour, the second right answer's feedback is left running, so the
                // close happens while it is on screen.
                if (!pendantLeRetour)
                    laissePasser(f.get());

                auto *retour = f->findChild<ReturnToMenuButton *>(QStringLiteral("Button_retour_menu"));
                ASSERT_NE(retour, nullptr);
                EXPECT_TRUE(retour->isVisible());
                EXPECT_EQ(retour->text().simplified(), QStringLiteral("Retour au menu"));
                // The button must sit at the same design rectangle, given by its constants, in
                // every activity, and it must be reachable with Tab.
                EXPECT_EQ(enDessin(retour), QRect(ReturnToMenuButton::kGauche, ReturnToMenuButton::kHaut,
                                                  ReturnToMenuButton::kLargeur, ReturnToMenuButton::kHauteur));
                EXPECT_EQ(retour->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
                if (QLineEdit *c = champ(f.get()); c && c->isVisible() && c->isEnabled() && !c->isReadOnly()) {
                    // Return ends an answer in the field; the activity must still be open after
                    // it.
                    QTest::keyClick(c, Qt::Key_Return);
                    EXPECT_TRUE(f->isVisible()) << "Return in the answer field closed the activity";
                }

                if (parLeBouton) {
                    retour->setFocus();
                    QTest::keyClick(retour, Qt::Key_Return);
                } else {
                    QCloseEvent fermeture;
                    // A close event sent to the native window stands for the window manager's
                    // close box.
                    QApplication::sendEvent(f->windowHandle(), &fermeture);
                }
                EXPECT_TRUE(attend([&] { return !f->isVisible(); }, 1000)) << "still open";
                // For Tperfect, either way of closing must leave exactly one session line.
                if (std::string(a.nom) == "Tperfect") {
                    EXPECT_EQ(s.eleve.lignes_seance.size(), 1) << s.eleve.lignes_seance.join(u'|').toStdString();
                }
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The three screens of schools: old 4:3 monitors, laptops, classroom monitors.
    QTemporaryDir dossier(OffscreenScreens::modeleDeDossier());
    // The screens must exist before QApplication starts the platform; the run exits with 2 if they
    // cannot be set up.
    if (!OffscreenScreens::prepare({QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}, dossier))
        return 2;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
