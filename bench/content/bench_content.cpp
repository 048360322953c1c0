// Runs the content generator into a scratch folder a few times and prints
// the median and worst wall-clock time and the size of the asset tree.
//
//   bench_content [runs]        (default 3)

#include "support/Figures.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

qint64 treeBytes(const QString& root, int* files)
{
    qint64 total = 0;
    *files = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
        ++*files;
    }
    return total;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    QList<double> seconds;
    qint64 bytes = 0;
    int files = 0;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir scratch;
        if (!scratch.isValid()) {
            std::fprintf(stderr, "bench_content: no scratch folder\n");
            return 1;
        }
        QProcess gen;
        gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        gen.start(
            QStringLiteral(ZERNITA_ARTGEN),
            {QStringLiteral("--content"), QStringLiteral(ZERNITA_CONTENT_DIR), QStringLiteral("--icons"),
             QStringLiteral(ZERNITA_ICONS_JSON), QStringLiteral("--tree"), scratch.filePath(QStringLiteral("tree")),
             QStringLiteral("--builtin"), scratch.filePath(QStringLiteral("builtin"))});
        if (!gen.waitForFinished(300000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0) {
            std::fprintf(stderr, "bench_content: the generator failed\n");
            return 1;
        }
        seconds.append(timer.nsecsElapsed() / 1e9);
        bytes = treeBytes(scratch.filePath(QStringLiteral("tree")), &files);
        std::printf("run %d: %.2f s\n", i + 1, seconds.last());
    }
    const Figures f = figures({seconds.begin(), seconds.end()});
    std::printf("generation, %d runs: median %.2f s, worst %.2f s\n", runs, f.median, f.worst);
    std::printf("asset tree: %d files, %lld bytes (%.2f MB)\n", files, bytes, bytes / 1e6);
    return 0;
}
