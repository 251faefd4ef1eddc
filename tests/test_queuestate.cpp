/*
 * Tests that QueueState's text form reads back unchanged and that parse refuses any damaged text.
 * readBackAsWritten writes each state with text(), parses it with QueueState::parse, compares
 * every field (the pending UnconfirmedWrite too) and checks that the parsed state writes the same
 * bytes again. damagedIsRefused gives parse hand-made texts and checks only whether a state comes
 * back.
 */
#include "record/queuestate.h"

#include <QCryptographicHash>
#include <QtTest>

using record::QueueState;
using record::UnconfirmedWrite;

// Lets QueueState be a QTest data column, read back with QFETCH.
Q_DECLARE_METATYPE(QueueState)

namespace {

// A SHA-256 digest used as the hash of an unconfirmed write; hex is its lowercase hex form of 64
// characters, which the write lines below carry.
const QByteArray hash = QCryptographicHash::hash("2026-03-02;09:00:00;pc;D + D;7\n", QCryptographicHash::Sha256);
const QByteArray hex = hash.toHex();

// Missing arguments give an empty folder and name and no pending write; the braces fill the fields
// in order token, delivered, takenFolder, takenName, pending.
QueueState state(const QByteArray &token, qint64 delivered, const QString &takenFolder = {},
                 const QString &takenName = {}, std::optional<UnconfirmedWrite> pending = {})
{
    return QueueState{token, delivered, takenFolder, takenName, pending};
}

} // namespace

// The text of the queue's state: what it writes is read back as it was, and a text that is
// damaged in any part is refused whole, so that the queue hands nothing over on a guess.
class TestQueueState : public QObject
{
    Q_OBJECT

private slots:
    void readBackAsWritten_data()
    {
        QTest::addColumn<QueueState>("written");
        // A folder with a blank and a file name with @, at offset 120, length 52, covering up to
        // 4096.
        const UnconfirmedWrite write{QStringLiteral("/srv/klas 4a/verslag"), QStringLiteral("jan@pc.csv"), 120, 52, hash,
                                     4096};
        QTest::newRow("nothing handed over yet") << state("1f2e3d", 0);
        // 2^40 does not fit in 32 bits, so the offset must be read back as a 64-bit number.
        QTest::newRow("far into the queue") << state("1f2e3d", qint64(1) << 40);
        QTest::newRow("a name taken in a folder")
            << state("ab", 40, QStringLiteral("/srv/klas 4a/verslag"), QStringLiteral("jan@pc (2)"));
        // Names are percent-encoded in the text (the write lines below show %2F and %40), so a
        // literal % must come back as itself.
        QTest::newRow("names with %, ; and letters beyond ASCII")
            << state("ab", 40, QStringLiteral("/mnt/100%;zoë"), QStringLiteral("zoë%40pc"));
        QTest::newRow("a name taken in no folder") << state("ab", 40, QString(), QStringLiteral("jan@pc"));
        QTest::newRow("a write not confirmed") << state("ab", 40, {}, {}, write);
        QTest::newRow("a write to a file without names")
            << state("ab", 40, {}, {}, UnconfirmedWrite{QString(), QString(), 0, 0, hash, 0});
        QTest::newRow("both") << state("ab", 40, write.folder, QStringLiteral("jan@pc (2)"), write);
        // Nothing and a dash are two things: a queue without a token line is read on from its
        // offset, not from its top again.
        QTest::newRow("a queue without a token line") << state(QByteArray(), 12);
        // A dash also appears below where a write line has no folder or name, so a real dash must
        // still read back as a dash.
        QTest::newRow("a token that is a dash") << state("-", 12);
        QTest::newRow("a folder and a name that are dashes")
            << state("ab", 40, QStringLiteral("-"), QStringLiteral("-"), UnconfirmedWrite{QStringLiteral("-"), QStringLiteral("-"), 0, 0, hash, 0});
    }

    void readBackAsWritten()
    {
        QFETCH(QueueState, written);
        // The text doubles as the failure message when parse refuses it.
        const QByteArray text = written.text();
        const std::optional<QueueState> read = QueueState::parse(text);
        QVERIFY2(read, text.constData());
        QCOMPARE(read->token, written.token);
        QCOMPARE(read->delivered, written.delivered);
        QCOMPARE(read->takenFolder, written.takenFolder);
        QCOMPARE(read->takenName, written.takenName);
        QCOMPARE(read->pending.has_value(), written.pending.has_value());
        if (written.pending) {
            QCOMPARE(read->pending->folder, written.pending->folder);
            QCOMPARE(read->pending->fileName, written.pending->fileName);
            QCOMPARE(read->pending->offset, written.pending->offset);
            QCOMPARE(read->pending->length, written.pending->length);
            QCOMPARE(read->pending->sha256, written.pending->sha256);
            QCOMPARE(read->pending->covers, written.pending->covers);
        }
        // Writing the parsed state again must give the same bytes, so each state has one text.
        QCOMPARE(read->text(), text);
    }

    void damagedIsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("whole");
        // head is the smallest whole text, a token line and an offset line; busy is a write line
        // up to its hash: encoded folder and name, offset 120, length 52.
        const QByteArray head = "token ab\nafgeleverd 12\n";
        const QByteArray busy = "bezig %2Fsrv jan%40pc.csv 120 52 ";
        QTest::newRow("whole") << head << true;
        // Fields may come in any order, but each only once.
        QTest::newRow("whole, its fields in another order") << QByteArray("afgeleverd 12\ntoken ab\n") << true;
        QTest::newRow("whole, with a write") << head + busy + hex + " 4096\n" << true;
        QTest::newRow("empty") << QByteArray() << false;
        // Every field parses, yet a text without its last line end may be cut short.
        QTest::newRow("no final line end") << head.chopped(1) << false;
        QTest::newRow("cut inside a field") << QByteArray("token ab\nafgel") << false;
        QTest::newRow("no token") << QByteArray("afgeleverd 12\n") << false;
        QTest::newRow("no offset") << QByteArray("token ab\n") << false;
        QTest::newRow("token twice") << "token cd\n" + head << false;
        QTest::newRow("offset twice") << head + "afgeleverd 12\n" << false;
        QTest::newRow("offset no number") << QByteArray("token ab\nafgeleverd x12\n") << false;
        QTest::newRow("offset below zero") << QByteArray("token ab\nafgeleverd -1\n") << false;
        // Twenty nines exceed qint64's largest value of about 9.2 × 10^18.
        QTest::newRow("offset beyond 64 bits") << QByteArray("token ab\nafgeleverd 99999999999999999999\n") << false;
        QTest::newRow("an unknown field") << head + "later 1\n" << false;
        QTest::newRow("an empty line") << QByteArray("token ab\n\nafgeleverd 12\n") << false;
        // Fields are not trimmed: the trailing blank spoils the token.
        QTest::newRow("a blank after a field") << QByteArray("token ab \nafgeleverd 12\n") << false;
        // Refused here, though a state with a name and an empty folder reads back above.
        QTest::newRow("a name without its folder") << head + "naam jan%40pc\n" << false;
        QTest::newRow("a write without its end") << head + busy + hex + '\n' << false;
        QTest::newRow("a write with a field too many") << head + busy + hex + " 4096 1\n" << false;
        // Dashes for folder and name are taken elsewhere, so the dash in the hash's place is what
        // is refused.
        QTest::newRow("a write without a hash") << head + QByteArray("bezig - - 0 0 - 0\n") << false;
        QTest::newRow("a write with a short hash") << head + busy + hex.chopped(2) + " 4096\n" << false;
        // Only lowercase hex is taken, as toHex writes it.
        QTest::newRow("a write with a hash in capitals") << head + busy + hex.toUpper() + " 4096\n" << false;
        QTest::newRow("a write with a hash no hex") << head + busy + QByteArray(64, 'g') + " 4096\n" << false;
        QTest::newRow("a write with an offset no number")
            << head + "bezig - - x 52 " + hex + " 4096\n" << false;
        QTest::newRow("a write with a length below zero")
            << head + "bezig - - 120 -52 " + hex + " 4096\n" << false;
        QTest::newRow("a write with an end no number") << head + busy + hex + " 4k\n" << false;
        // A state holds at most one unconfirmed write.
        QTest::newRow("two writes") << head + busy + hex + " 4096\n" + busy + hex + " 4096\n" << false;
    }

    void damagedIsRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, whole);
        // Only whether parse gives a state is checked, not its fields.
        QCOMPARE(QueueState::parse(text).has_value(), whole);
    }
};

QTEST_GUILESS_MAIN(TestQueueState)
#include "test_queuestate.moc"
