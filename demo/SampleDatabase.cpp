#include "SampleDatabase.h"

#include "DiaryData.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include <functional>

namespace {

const char *const kConnection = "oxa-demo";

bool exec(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.exec(SampleDatabase::Portable(sql)))
        return true;
    if (error)
        *error = q.lastError().text() + QStringLiteral(" (") + sql + QLatin1Char(')');
    return false;
}

} // namespace

QString SampleDatabase::DefaultPath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("ambulance.sqlite"));
}

QSqlDatabase SampleDatabase::Database()
{
    return QSqlDatabase::database(QLatin1String(kConnection));
}

void SampleDatabase::Close()
{
    {
        QSqlDatabase db = Database();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(kConnection));
}

QString SampleDatabase::Portable(const QString &sql)
{
    if (Database().driverName() != QLatin1String("QPSQL"))
        return sql;
    QString text = sql;
    text.replace(QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT"),
                 QLatin1String("SERIAL PRIMARY KEY"));
    text.replace(QLatin1String(" REAL"), QLatin1String(" DOUBLE PRECISION"));
    return text;
}

// postgresql://user[:password]@host[:port]/dbname[?host=/dir]; the host may
// be a socket directory, percent-encoded ("%2Ftmp%2Fpg").
static bool openServer(const QString &address, QString *error)
{
    QString rest = address.mid(int(qstrlen("postgresql://")));
    QString queryText;
    if (const int q = int(rest.indexOf(QLatin1Char('?'))); q >= 0) {
        queryText = rest.mid(q + 1);
        rest = rest.left(q);
    }
    const int slash = int(rest.indexOf(QLatin1Char('/')));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    const QString database = slash < 0 ? QString() : rest.mid(slash + 1);
    const int at = int(authority.lastIndexOf(QLatin1Char('@')));
    const QString userInfo = at < 0 ? QString() : authority.left(at);
    QString host = QUrl::fromPercentEncoding(authority.mid(at + 1).toUtf8());
    int port = -1;
    if (const int colon = int(host.lastIndexOf(QLatin1Char(':')));
        colon >= 0 && !host.startsWith(QLatin1Char('/'))) {
        port = host.mid(colon + 1).toInt();
        host = host.left(colon);
    }
    const QUrlQuery query(queryText);
    if (query.hasQueryItem(QStringLiteral("host")))
        host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    const int colon = int(userInfo.indexOf(QLatin1Char(':')));
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QLatin1String(kConnection));
    db.setHostName(host);
    if (port > 0)
        db.setPort(port);
    db.setUserName(
        QUrl::fromPercentEncoding((colon < 0 ? userInfo : userInfo.left(colon)).toUtf8()));
    if (colon >= 0)
        db.setPassword(QUrl::fromPercentEncoding(userInfo.mid(colon + 1).toUtf8()));
    db.setDatabaseName(QUrl::fromPercentEncoding(database.toUtf8()));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

bool SampleDatabase::Open(const QString &path, QString *error)
{
    const bool server = path.startsWith(QLatin1String("postgresql://"));
    const QString file = path.isEmpty() ? DefaultPath() : path;
    bool existed = false;
    if (server) {
        if (!openServer(path, error))
            return false;
        existed = Database().tables().contains(QStringLiteral("pacient"));
    } else {
        QDir().mkpath(QFileInfo(file).absolutePath());
        existed = QFileInfo::exists(file);
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnection));
        db.setDatabaseName(file);
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
            return false;
        }
    }
    QSqlDatabase db = Database();
    if (existed)
        return EnsureCodeLists(db, error);
    if (!db.transaction() || !CreateSchema(db, error) || !FillSampleData(db, error) ||
        !CreateDiarySchema(db, error) || !FillDiarySampleData(db, error)) {
        db.rollback();
        return false;
    }
    return db.commit() && EnsureCodeLists(db, error);
}

bool SampleDatabase::CreateSchema(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    const QStringList statements = {
        QStringLiteral("CREATE TABLE pojistovna (kod TEXT PRIMARY KEY, nazev TEXT NOT NULL)"),
        QStringLiteral(
            "CREATE TABLE pacient (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " prijmeni TEXT NOT NULL, jmeno TEXT, rodne_cislo TEXT,"
            " datum_narozeni TEXT, pohlavi TEXT, pojistovna TEXT REFERENCES pojistovna(kod),"
            " telefon TEXT, poznamka TEXT, navsteva TEXT, vaha REAL, deti INTEGER)"),
    };
    for (const QString &sql : statements) {
        if (!exec(q, sql, error))
            return false;
    }
    return true;
}

// A birth number the form accepts: three digits after the slash for those
// born before 1954, four since, the whole number divisible by 11.
static QString SampleBirthNumber(const QDate &born, int month, int serial)
{
    const QString date = QStringLiteral("%1%2%3")
                             .arg(born.year() % 100, 2, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(born.day(), 2, 10, QLatin1Char('0'));
    if (born.year() < 1954)
        return date + QStringLiteral("/%1").arg(serial, 3, 10, QLatin1Char('0'));
    qint64 first9 = date.toLongLong() * 1000 + serial;
    while (first9 % 11 == 10) // no check digit makes such a number divisible
        first9 = first9 / 1000 * 1000 + (first9 + 1) % 1000;
    return date +
        QStringLiteral("/%1%2").arg(first9 % 1000, 3, 10, QLatin1Char('0')).arg(first9 % 11);
}

bool SampleDatabase::FillSampleData(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    const QList<QPair<QString, QString>> insurers = {
        {QStringLiteral("111"), QStringLiteral("Všeobecná zdravotní pojišťovna")},
        {QStringLiteral("201"), QStringLiteral("Vojenská zdravotní pojišťovna")},
        {QStringLiteral("205"), QStringLiteral("Česká průmyslová zdravotní pojišťovna")},
        {QStringLiteral("207"), QStringLiteral("Oborová zdravotní pojišťovna")},
        {QStringLiteral("209"), QStringLiteral("Zaměstnanecká pojišťovna Škoda")},
        {QStringLiteral("211"), QStringLiteral("Zdravotní pojišťovna ministerstva vnitra")},
        {QStringLiteral("213"), QStringLiteral("Revírní bratrská pokladna")},
    };
    q.prepare(QStringLiteral("INSERT INTO pojistovna (kod, nazev) VALUES (?, ?)"));
    for (const auto &[code, name] : insurers) {
        q.addBindValue(code);
        q.addBindValue(name);
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }

    const QStringList surnamesM = {
        QStringLiteral("Novák"),  QStringLiteral("Svoboda"), QStringLiteral("Novotný"),
        QStringLiteral("Dvořák"), QStringLiteral("Černý"),   QStringLiteral("Procházka"),
        QStringLiteral("Kučera"), QStringLiteral("Veselý"),  QStringLiteral("Horák"),
        QStringLiteral("Němec"),  QStringLiteral("Marek"),   QStringLiteral("Pokorný")};
    const QStringList surnamesF = {
        QStringLiteral("Nováková"),  QStringLiteral("Svobodová"), QStringLiteral("Novotná"),
        QStringLiteral("Dvořáková"), QStringLiteral("Černá"),     QStringLiteral("Procházková"),
        QStringLiteral("Kučerová"),  QStringLiteral("Veselá"),    QStringLiteral("Horáková"),
        QStringLiteral("Němcová"),   QStringLiteral("Marková"),   QStringLiteral("Pokorná")};
    const QStringList namesM = {QStringLiteral("Jan"),    QStringLiteral("Petr"),
                                QStringLiteral("Josef"),  QStringLiteral("Pavel"),
                                QStringLiteral("Martin"), QStringLiteral("Tomáš"),
                                QStringLiteral("Jiří"),   QStringLiteral("Lukáš")};
    const QStringList namesF = {QStringLiteral("Jana"),     QStringLiteral("Marie"),
                                QStringLiteral("Eva"),      QStringLiteral("Hana"),
                                QStringLiteral("Anna"),     QStringLiteral("Lenka"),
                                QStringLiteral("Kateřina"), QStringLiteral("Věra")};
    QRandomGenerator rng(20261121); // the same clinic on every machine
    q.prepare(
        QStringLiteral("INSERT INTO pacient (prijmeni, jmeno, rodne_cislo, datum_narozeni, pohlavi,"
                       " pojistovna, telefon, poznamka, navsteva, vaha, deti)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < 240; ++i) {
        const bool female = rng.bounded(2) == 1;
        const QDate born = QDate(1935, 1, 1).addDays(rng.bounded(365 * 85));
        const int month = born.month() + (female ? 50 : 0);
        const QString rc = SampleBirthNumber(born, month, int(rng.bounded(1000)));
        q.addBindValue(female ? surnamesF[rng.bounded(surnamesF.size())]
                              : surnamesM[rng.bounded(surnamesM.size())]);
        q.addBindValue(female ? namesF[rng.bounded(namesF.size())]
                              : namesM[rng.bounded(namesM.size())]);
        q.addBindValue(rc);
        q.addBindValue(born.toString(QStringLiteral("dd.MM.yyyy")));
        q.addBindValue(female ? QStringLiteral("žena") : QStringLiteral("muž"));
        q.addBindValue(insurers[rng.bounded(insurers.size())].first);
        q.addBindValue(QStringLiteral("+420 6%1").arg(rng.bounded(10000000, 99999999)));
        q.addBindValue(QString());
        q.addBindValue(
            QDate(2026, 1, 5).addDays(rng.bounded(320)).toString(QStringLiteral("dd.MM.yyyy")));
        q.addBindValue(double(45 + rng.bounded(60)) + rng.bounded(100) / 100.0);
        q.addBindValue(rng.bounded(5));
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

namespace {

// A part of the diagnoses of the international classification, in no order.
const char *const kDiagnozy[][2] = {
    {"J06.9", "Akutní infekce horních cest dýchacích NS"},
    {"I10", "Esenciální (primární) hypertenze"},
    {"E11.9", "Diabetes mellitus 2. typu bez komplikací"},
    {"M54.5", "Bolest v kříži"},
    {"J20.9", "Akutní bronchitida NS"},
    {"K29.7", "Gastritida NS"},
    {"N39.0", "Infekce močového ústrojí, místo neurčeno"},
    {"E78.0", "Čistá hypercholesterolemie"},
    {"F41.1", "Generalizovaná úzkostná porucha"},
    {"R51", "Bolest hlavy"},
    {"A09", "Průjem a gastroenteritida pravděpodobně infekčního původu"},
    {"B01.9", "Plané neštovice bez komplikací"},
    {"H10.9", "Zánět spojivek NS"},
    {"L20.9", "Atopická dermatitida NS"},
    {"J45.9", "Astma NS"},
    {"I25.9", "Chronická ischemická choroba srdeční NS"},
    {"E66.9", "Obezita NS"},
    {"M17.9", "Gonartróza NS"},
    {"K21.9", "Refluxní choroba jícnu bez ezofagitidy"},
    {"R10.4", "Jiná a neurčená bolest břicha"},
    {"Z00.0", "Celkové lékařské vyšetření"},
    {"Z23.8", "Potřeba očkování proti jiné jednotlivé bakteriální nemoci"},
    {"J02.9", "Akutní faryngitida NS"},
    {"J03.9", "Akutní tonzilitida NS"},
    {"H66.9", "Otitis media NS"},
    {"S93.4", "Podvrtnutí a natažení hlezna"},
    {"T14.0", "Povrchové poranění neurčené části těla"},
    {"D50.9", "Anémie z nedostatku železa NS"},
    {"E03.9", "Hypotyreóza NS"},
    {"G43.9", "Migréna NS"},
    {"B08.2", "Šestá nemoc (exanthema subitum)"},
    {"R17", "Žloutenka NS"},
    {"J11.1", "Chřipka s jinými respiračními projevy, virus neprokázán"},
    {"H81.1", "Benigní paroxysmální vertigo"},
};

// Examination groups and their examinations.
const char *const kSkupiny[] = {"Laboratoř", "Zobrazovací metody", "Funkční vyšetření", "Očkování"};
const char *const kVysetreni[][2] = {
    {"Laboratoř", "Krevní obraz"},
    {"Laboratoř", "CRP"},
    {"Laboratoř", "Glykémie"},
    {"Laboratoř", "Lipidové spektrum"},
    {"Laboratoř", "Moč chemicky"},
    {"Zobrazovací metody", "RTG hrudníku"},
    {"Zobrazovací metody", "Sonografie břicha"},
    {"Funkční vyšetření", "EKG"},
    {"Funkční vyšetření", "Spirometrie"},
    {"Funkční vyšetření", "Měření krevního tlaku"},
    {"Očkování", "Tetanus"},
    {"Očkování", "Chřipka"},
    {"Očkování", "Klíšťová encefalitida"},
};

bool Run(QSqlQuery &q, QString *error)
{
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// Adds tables to a database made by an earlier version of the demo: when the
// marker table is missing, fill creates and fills them in one transaction, so
// that a failure leaves the database as it was.
bool AddTablesOnce(QSqlDatabase &db, const char *marker,
                   const std::function<bool(QSqlQuery &)> &fill)
{
    if (db.tables().contains(QLatin1String(marker)))
        return true;
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    if (!fill(q)) {
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace

bool SampleDatabase::EnsureCodeLists(QSqlDatabase &db, QString *error)
{
    return AddTablesOnce(db, "diagnoza", [error](QSqlQuery &q) {
        const QStringList statements = {
            QStringLiteral("CREATE TABLE diagnoza (kod TEXT PRIMARY KEY, nazev TEXT NOT NULL)"),
            QStringLiteral(
                "CREATE TABLE vysetreni_skupina (id INTEGER PRIMARY KEY, nazev TEXT NOT NULL)"),
            QStringLiteral(
                "CREATE TABLE vysetreni (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                " skupina INTEGER NOT NULL REFERENCES vysetreni_skupina(id), nazev TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE pacient_diagnoza (pacient INTEGER NOT NULL REFERENCES "
                           "pacient(id), diagnoza TEXT NOT NULL REFERENCES diagnoza(kod), PRIMARY "
                           "KEY (pacient, diagnoza))"),
        };
        bool ok = true;
        for (const QString &sql : statements)
            ok = ok && exec(q, sql, error);
        ok = ok && q.prepare(QStringLiteral("INSERT INTO diagnoza (kod, nazev) VALUES (?, ?)"));
        for (const auto &row : kDiagnozy) {
            q.addBindValue(QString::fromUtf8(row[0]));
            q.addBindValue(QString::fromUtf8(row[1]));
            ok = ok && Run(q, error);
        }
        ok = ok &&
            q.prepare(QStringLiteral("INSERT INTO vysetreni_skupina (id, nazev) VALUES (?, ?)"));
        for (int i = 0; i < int(std::size(kSkupiny)); ++i) {
            q.addBindValue(i + 1);
            q.addBindValue(QString::fromUtf8(kSkupiny[i]));
            ok = ok && Run(q, error);
        }
        ok = ok &&
            q.prepare(QStringLiteral("INSERT INTO vysetreni (skupina, nazev)"
                                     " SELECT id, ? FROM vysetreni_skupina WHERE nazev = ?"));
        for (const auto &row : kVysetreni) {
            q.addBindValue(QString::fromUtf8(row[1]));
            q.addBindValue(QString::fromUtf8(row[0]));
            ok = ok && Run(q, error);
        }
        return ok;
    });
}

bool SampleDatabase::EnsureReportSchema(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    // A binary column is BLOB on SQLite, BYTEA on a PostgreSQL server.
    const QString binary = db.driverName() == QLatin1String("QPSQL") ? QStringLiteral("BYTEA")
                                                                     : QStringLiteral("BLOB");
    if (!exec(q,
              QStringLiteral("CREATE TABLE IF NOT EXISTS zprava (pacient INTEGER PRIMARY KEY"
                             " REFERENCES pacient(id), obsah %1 NOT NULL)")
                  .arg(binary),
              error) ||
        !exec(q,
              Portable(
                  QStringLiteral("CREATE TABLE IF NOT EXISTS textovy_vzor (id INTEGER PRIMARY KEY"
                                 " AUTOINCREMENT, nazev TEXT NOT NULL, text TEXT NOT NULL)")),
              error) ||
        !exec(q, QStringLiteral("SELECT COUNT(*) FROM textovy_vzor"), error))
        return false;
    if (q.next() && q.value(0).toInt() > 0)
        return true;
    const QList<QPair<QString, QString>> templates = {
        {QStringLiteral("Objektivní nález"),
         QStringLiteral("<b>Objektivní nález:</b> při vědomí, orientován, eupnoický, bez ikteru a "
                        "cyanózy.\r\n")},
        {QStringLiteral("Doporučení"),
         QStringLiteral("<p=c><fs=12><b>Doporučení</b></fs>\r\n<p>Klidový režim, dostatek tekutin, "
                        "kontrola za <u>7 dní</u>.\r\n")},
        {QStringLiteral("Medikace"),
         QStringLiteral("<i>Medikace:</i> Paralen 500 mg <c=255>max. 4 tbl. denně</c>\r\n")},
    };
    q.prepare(QStringLiteral("INSERT INTO textovy_vzor (nazev, text) VALUES (?, ?)"));
    for (const auto &[name, text] : templates) {
        q.addBindValue(name);
        q.addBindValue(text);
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

namespace {

// Tagged-text pieces the sample patients get, picked by a fixed sequence.
const char *const kLeky[] = {
    "<b>Prestarium Neo</b> 5 mg tbl. 1-0-0", "<b>Metformin</b> 850 mg tbl. 1-0-1 <i>po jídle</i>",
    "<b>Atoris</b> 20 mg tbl. 0-0-1",        "<b>Euthyrox</b> 50 µg tbl. 1-0-0 <i>nalačno</i>",
    "<b>Anopyrin</b> 100 mg tbl. 0-1-0",     "<b>Helicid</b> 20 mg cps. 1-0-0",
    "<b>Concor</b> 5 mg tbl. 1-0-0",         "<b>Ventolin</b> inh. <c=255>při dušnosti</c>",
};
const char *const kAnamnezy[] = {
    "<b>RA:</b> otec hypertenze, matka diabetes mellitus 2. typu",
    "<b>RA:</b> bez zvláštností",
    "<b>OA:</b> běžné dětské nemoci, st. p. appendektomii (2004)",
    "<b>OA:</b> hypertenze od roku 2015, jinak vážněji nestonal(a)",
    "<b>AA:</b> <c=255><b>PNC</b></c>",
    "<b>AA:</b> neudává",
    "<b>SA:</b> žije s rodinou, pracuje v kanceláři",
    "<b>Abusus:</b> nekouří, alkohol příležitostně",
};
const char *const kDiagnozyText[] = {
    "<b>I10</b> Esenciální (primární) hypertenze",
    "<b>E11.9</b> Diabetes mellitus 2. typu bez komplikací",
    "<b>E78.0</b> Čistá hypercholesterolemie",
    "<b>E03.9</b> Hypotyreóza NS",
    "<b>J45.9</b> Astma NS",
    "<b>K21.9</b> Refluxní choroba jícnu bez ezofagitidy",
    "<b>M17.9</b> Gonartróza NS",
};
const char *const kBloky[][2] = {
    {"Poučení", "<i>Pacient poučen o režimových opatřeních, souhlasí s postupem.</i>\r\n"},
    {"Kontrola", "Kontrola za <b>3 měsíce</b> s výsledky laboratoře.\r\n"},
    {"Pracovní neschopnost", "<b>PN</b> od dnešního dne, <u>vycházky povoleny</u>.\r\n"},
    {"Podpis", "<p=r>MUDr. Jana Dvořáková\r\n<p=r><fs=8>praktický lékař</fs>\r\n"},
};

// Two or three different pieces of a list for one patient.
template<std::size_t N>
QStringList Pick(QRandomGenerator &rng, const char *const (&list)[N])
{
    QStringList picked;
    QStringList headings; // one piece of a kind: one family history, one allergy line
    const int count = 2 + int(rng.bounded(2));
    while (picked.size() < count) {
        const QString piece = QString::fromUtf8(list[rng.bounded(int(N))]);
        const QString heading = piece.section(QStringLiteral("</b>"), 0, 0);
        if (!headings.contains(heading)) {
            picked << piece;
            headings << heading;
        }
    }
    return picked;
}

// Words of the sample texts that the general Czech dictionary does not know.
const char *const kOsobniSlovnik[] = {
    "Prestarium", "Metformin", "Atoris",        "Euthyrox", "Anopyrin", "Helicid",
    "Concor",     "Ventolin",  "appendektomii", "mellitus", "Abusus",
};

} // namespace

bool SampleDatabase::EnsureReportInsertions(QSqlDatabase &db, QString *error)
{
    return AddTablesOnce(db, "textovy_blok", [error](QSqlQuery &q) {
        bool ok = true;
        for (const char *table : {"trvaly_lek", "anamneza", "trvala_diagnoza"})
            ok = ok &&
                exec(q,
                     QStringLiteral("CREATE TABLE %1 (pacient INTEGER NOT NULL REFERENCES "
                                    "pacient(id), poradi INTEGER NOT NULL, text TEXT NOT NULL,"
                                    " PRIMARY KEY (pacient, poradi))")
                         .arg(QLatin1String(table)),
                     error);
        ok = ok &&
            exec(q,
                 QStringLiteral("CREATE TABLE textovy_blok (id INTEGER PRIMARY KEY,"
                                " nazev TEXT NOT NULL, text TEXT NOT NULL)"),
                 error);
        QList<int> patients;
        ok = ok && exec(q, QStringLiteral("SELECT id FROM pacient ORDER BY id"), error);
        while (ok && q.next())
            patients << q.value(0).toInt();
        QRandomGenerator rng(20261124);
        const auto fill = [&](const char *table, const QStringList &pieces, int patient) {
            ok = ok &&
                q.prepare(QStringLiteral("INSERT INTO %1 (pacient, poradi, text) VALUES (?, ?, ?)")
                              .arg(QLatin1String(table)));
            for (int i = 0; ok && i < pieces.size(); ++i) {
                q.addBindValue(patient);
                q.addBindValue(i + 1);
                q.addBindValue(pieces.at(i));
                ok = Run(q, error);
            }
        };
        for (int patient : std::as_const(patients)) {
            fill("trvaly_lek", Pick(rng, kLeky), patient);
            fill("anamneza", Pick(rng, kAnamnezy), patient);
            fill("trvala_diagnoza", Pick(rng, kDiagnozyText), patient);
        }
        ok = ok &&
            q.prepare(
                QStringLiteral("INSERT INTO textovy_blok (id, nazev, text) VALUES (?, ?, ?)"));
        for (int i = 0; ok && i < int(std::size(kBloky)); ++i) {
            q.addBindValue(i + 1);
            q.addBindValue(QString::fromUtf8(kBloky[i][0]));
            q.addBindValue(QString::fromUtf8(kBloky[i][1]));
            ok = Run(q, error);
        }
        return ok;
    });
}

bool SampleDatabase::EnsurePersonalWords(QSqlDatabase &db, QString *error)
{
    return AddTablesOnce(db, "osobni_slovnik", [error](QSqlQuery &q) {
        bool ok =
            exec(q, QStringLiteral("CREATE TABLE osobni_slovnik (slovo TEXT PRIMARY KEY)"), error);
        ok = ok && q.prepare(QStringLiteral("INSERT INTO osobni_slovnik (slovo) VALUES (?)"));
        for (const char *word : kOsobniSlovnik) {
            q.addBindValue(QString::fromUtf8(word));
            ok = ok && Run(q, error);
        }
        return ok;
    });
}

QStringList SampleDatabase::PersonalWords()
{
    QStringList words;
    QSqlQuery q(Database());
    q.exec(QStringLiteral("SELECT slovo FROM osobni_slovnik ORDER BY slovo"));
    while (q.next())
        words << q.value(0).toString();
    return words;
}

bool SampleDatabase::AddPersonalWord(const QString &word, QString *error)
{
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("DELETE FROM osobni_slovnik WHERE slovo = ?"));
    q.addBindValue(word);
    if (!Run(q, error))
        return false;
    q.prepare(QStringLiteral("INSERT INTO osobni_slovnik (slovo) VALUES (?)"));
    q.addBindValue(word);
    return Run(q, error);
}
