// seed_keyring: writes "key=value" lines read from standard input into the app's secure store, so
// that a local run starts signed in. Values never go on the command line, where other users of
// the machine could read them.
#include <kit/storage/secure_store.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

QCoro::Task<> seed(QList<QPair<QString, QString>> entries, int* status) {
    const QString service =
        qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE", QStringLiteral("orvane_business"));
    kit::KeychainSecureStore store(service);
    try {
        for (const auto& [key, value] : entries)
            co_await store.write(key, value);
        *status = 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seed_keyring: %s\n", e.what());
        *status = 1;
    }
    QCoreApplication::exit(*status);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QList<QPair<QString, QString>> entries;
    QTextStream in(stdin);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf(u'=');
        if (line.trimmed().isEmpty())
            continue;
        if (eq <= 0) {
            std::fprintf(stderr, "seed_keyring: expected key=value lines\n");
            return 2;
        }
        entries.append({line.left(eq), line.mid(eq + 1)});
    }
    int status = 1;
    QTimer::singleShot(0, &app, [&] { seed(entries, &status); });
    app.exec();
    return status;
}
