#include "core/PupilSuccession.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Where a session goes, by its start, through the notes the teacher's renames
// and merges leave: the first change after the session's start, then the
// first change of the next name after that one, and so on.
TEST(PupilSuccession, ASessionGoesWhereThePupilWhoHadItsStartIsNow)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    const auto f = [&](const char *cle) { return d + u'/' + QString::fromUtf8(cle) + QStringLiteral(".txt"); };
    const auto m = [](int h) { return PupilSuccession::moment(QDateTime(QDate(2006, 11, 14), QTime(h, 0))); };
    // A renamed to B at 10 h; a new pupil took A's name and was renamed C at
    // 12 h; B renamed back to A at 14 h; D joined into "Hors classe"/E at 11 h.
    ASSERT_TRUE(PupilSuccession::note(f("A"), f("B"), m(10)));
    ASSERT_TRUE(PupilSuccession::note(f("A"), f("C"), m(12)));
    ASSERT_TRUE(PupilSuccession::note(f("B"), f("A"), m(14)));
    ASSERT_TRUE(QDir(d).mkdir(QStringLiteral("Hors classe")));
    ASSERT_TRUE(PupilSuccession::note(f("D"), d + QStringLiteral("/Hors classe/E.txt"), m(11)));
    struct Cas
    {
        const char *fichier;
        int heure;
        QString attendu;
    };
    const Cas cas[] = {
        {"A", 9, f("A")},    // B, then back to A at 14 h: nothing after that
        {"A", 11, f("C")},   // the second pupil of that name
        {"A", 13, f("A")},   // after both: a third pupil of that name
        {"B", 9, f("A")},
        {"B", 15, f("B")},
        {"D", 9, d + QStringLiteral("/Hors classe/E.txt")},
        {"Z", 9, f("Z")},    // no note
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(std::string(c.fichier) + " " + std::to_string(c.heure));
        EXPECT_EQ(PupilSuccession::fichierActuel(f(c.fichier), m(c.heure)), c.attendu);
    }
    // A session header's start is the moment compared.
    EXPECT_EQ(PupilSuccession::debutDe(QStringLiteral("Séance du Mardi 14/11/2006 de 10:02:11 à 10:25:40 sur le poste \"P\"")),
              QStringLiteral("2006111410:02:11"));
    EXPECT_TRUE(PupilSuccession::debutDe(QStringLiteral("\tTEST de 10:02:11 à 10:03:00")).isEmpty());
    // A change that failed is taken back.
    PupilSuccession::retire(f("A"));
    EXPECT_EQ(PupilSuccession::fichierActuel(f("A"), m(11)), f("A"));
}

} // namespace
