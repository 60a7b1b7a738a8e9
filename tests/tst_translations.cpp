// The refresh of the French translations (scripts/update-translations.sh):
// lupdate drops, with -no-obsolete, every message it no longer finds in the
// code, so a text the tool translates but lupdate cannot see would lose its
// French at the next refresh. The French texts keep their guillemets' and
// their high punctuation's spaces.
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString tsPath = QStringLiteral(ZT4Q_SOURCE_DIR "/resources/translations/zt4qinterface_fr.ts");
const QString frenchNotesPath = QStringLiteral(ZT4Q_SOURCE_DIR "/resources/notes/VersionNotes_fr.txt");

// A French text with where it comes from.
using Placed = QList<QPair<QString, QString>>;

// A message as the translator looks it up.
struct Key
{
    QString context, source, comment;
    bool operator<(const Key &o) const
    {
        return std::tie(context, source, comment) < std::tie(o.context, o.source, o.comment);
    }
    bool operator==(const Key &o) const
    {
        return std::tie(context, source, comment) == std::tie(o.context, o.source, o.comment);
    }
    QString text() const { return context + " / " + source + (comment.isEmpty() ? "" : " / " + comment); }
};

// Every message of a .ts, each copy of it, with its translation (the numerus
// forms run together).
struct TsFile
{
    QMultiMap<Key, QString> translations;
    QMap<Key, QString> finished; // translated, neither unfinished, obsolete nor vanished
};

TsFile readTs(const QByteArray &xml)
{
    TsFile ts;
    QXmlStreamReader r(xml);
    QString context;
    Key key;
    QString translation, type;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == u"message") {
            ts.translations.insert(key, translation);
            if (type.isEmpty() && !translation.isEmpty())
                ts.finished.insert(key, translation);
        }
        if (!r.isStartElement())
            continue;
        if (r.name() == u"context") {
            context.clear();
        } else if (r.name() == u"name") {
            context = r.readElementText();
        } else if (r.name() == u"message") {
            key = {context, {}, {}};
            translation.clear();
            type.clear();
        } else if (r.name() == u"source") {
            key.source = r.readElementText();
        } else if (r.name() == u"comment") {
            key.comment = r.readElementText();
        } else if (r.name() == u"translation") {
            type = r.attributes().value(QLatin1String("type")).toString();
            translation = r.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (r.hasError())
        qWarning() << "unreadable .ts:" << r.errorString();
    return ts;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each translation, and each line of the French version notes.
Placed frenchTexts(const QString &source)
{
    Placed texts;
    if (source == u"translations") {
        const TsFile ts = readTs(readFile(tsPath));
        for (auto it = ts.translations.cbegin(); it != ts.translations.cend(); ++it)
            texts.append({it.key().text(), it.value()});
    } else {
        const QStringList lines = QString::fromUtf8(readFile(frenchNotesPath)).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            texts.append({QStringLiteral("VersionNotes_fr.txt:%1").arg(i + 1), lines.at(i)});
    }
    return texts;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    // A merge that doubles a block leaves two copies of a message; lrelease
    // keeps one and the next refresh removes the other, which then looks like
    // lost French.
    void eachMessageOnce()
    {
        const TsFile ts = readTs(readFile(tsPath));
        QVERIFY(!ts.finished.isEmpty());
        QStringList doubled;
        for (const Key &k : ts.translations.uniqueKeys())
            if (ts.translations.count(k) > 1)
                doubled << k.text();
        QVERIFY2(doubled.isEmpty(), qPrintable(doubled.join('\n')));
    }

    // French guillemets hold their words with no-break spaces: a plain space
    // lets a line break leave « or » alone at a line's edge.
    void guillemetsHoldTheirWords()
    {
        const TsFile ts = readTs(readFile(tsPath));
        const QChar noBreak(0x00A0);
        QStringList loose;
        int pairs = 0;
        for (auto it = ts.translations.cbegin(); it != ts.translations.cend(); ++it) {
            const QString &t = it.value();
            for (qsizetype i = 0; i < t.size(); ++i) {
                const bool opening = t.at(i) == u'«';
                if (!opening && t.at(i) != u'»')
                    continue;
                pairs += opening;
                const qsizetype inside = opening ? i + 1 : i - 1;
                if (inside < 0 || inside >= t.size() || t.at(inside) != noBreak)
                    loose << it.key().text() + " -> " + t;
            }
        }
        QVERIFY(pairs > 0);
        loose.removeDuplicates();
        QVERIFY2(loose.isEmpty(), qPrintable(loose.join('\n')));
    }

    void highPunctuationHoldsItsWord_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("translations") << "translations";
        QTest::newRow("version notes") << "version notes";
    }

    // French puts a no-break space before ":" and a narrow no-break space
    // before "!", "?" and ";": a plain space lets a line break leave the sign
    // alone at a line's start. A sign is punctuation where a space or the
    // line's end follows it; one inside a word ("https://", "%1:%2", "/!\")
    // is left as it is.
    void highPunctuationHoldsItsWord()
    {
        QFETCH(QString, source);
        const Placed texts = frenchTexts(source);
        QStringList loose;
        int signs = 0;
        for (const auto &[place, t] : texts) {
            for (qsizetype i = 0; i < t.size(); ++i) {
                const QChar sign = t.at(i);
                if (!QStringView(u":!?;").contains(sign))
                    continue;
                if (i + 1 < t.size() && !t.at(i + 1).isSpace())
                    continue;
                ++signs;
                const QChar space(sign == u':' ? 0x00A0 : 0x202F);
                if (i == 0 || t.at(i - 1) != space)
                    loose << place + " -> " + t;
            }
        }
        QVERIFY(signs > 0);
        loose.removeDuplicates();
        QVERIFY2(loose.isEmpty(), qPrintable(loose.join('\n')));
    }

    // The script refreshes a copy that also holds a translated message no code
    // uses: that one must go, every other finished translation must stay.
    void refreshKeepsUsedTranslations()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray xml = readFile(tsPath);
        const Key planted{"MainWindow", "A text that no code translates", {}};
        const int end = xml.lastIndexOf("</TS>");
        QVERIFY(end > 0);
        xml.insert(end, "<context>\n    <name>" + planted.context.toUtf8() + "</name>\n    <message>\n"
                            "        <source>" + planted.source.toUtf8() + "</source>\n"
                            "        <translation>Un texte sans code</translation>\n"
                            "    </message>\n</context>\n");
        const QString copy = dir.filePath("copy_fr.ts");
        {
            QFile f(copy);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(xml);
        }
        const TsFile before = readTs(xml);
        QVERIFY(before.finished.contains(planted));

        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LUPDATE", ZT4Q_LUPDATE);
        script.setProcessEnvironment(env);
        script.start("bash", {ZT4Q_SOURCE_DIR "/scripts/update-translations.sh", copy});
        QVERIFY(script.waitForFinished(60000));
        QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0,
                 script.readAllStandardError().constData());

        const TsFile after = readTs(readFile(copy));
        QStringList lost;
        for (auto it = before.finished.cbegin(); it != before.finished.cend(); ++it)
            if (!(it.key() == planted) && after.finished.value(it.key()) != it.value())
                lost << it.key().text();
        QVERIFY2(lost.isEmpty(), qPrintable("translations the refresh drops or changes:\n" + lost.join('\n')));
        QVERIFY2(!after.translations.contains(planted), "lupdate kept a message that no code uses");
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
