// Runs the content generator into a scratch folder a few times and prints
// the median and worst wall-clock time and the size of the asset tree and of
// the pictures built into the programs, without and with the double-size
// siblings ("7@2x.jpg") of their pictures.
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

struct Size {
    int files = 0;
    qint64 bytes = 0;
};

// What a folder holds: its small files and its double-size siblings apart.
struct FolderSize {
    Size small;
    Size twice;
};

FolderSize folderSize(const QString& root)
{
    FolderSize size;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        Size& part = it.fileInfo().completeBaseName().endsWith(QLatin1String("@2x")) ? size.twice : size.small;
        part.bytes += it.fileInfo().size();
        ++part.files;
    }
    return size;
}

void printSize(const char* what, const FolderSize& size)
{
    const Size all{size.small.files + size.twice.files, size.small.bytes + size.twice.bytes};
    std::printf("%s without siblings: %d files, %lld bytes (%.2f MB)\n", what, size.small.files, size.small.bytes,
                size.small.bytes / 1e6);
    std::printf("%s with siblings:    %d files, %lld bytes (%.2f MB), the siblings %d files, %.2f MB\n", what,
                all.files, all.bytes, all.bytes / 1e6, size.twice.files, size.twice.bytes / 1e6);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    QList<double> seconds;
    FolderSize tree, builtin;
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
        tree = folderSize(scratch.filePath(QStringLiteral("tree")));
        builtin = folderSize(scratch.filePath(QStringLiteral("builtin")));
        std::printf("run %d: %.2f s\n", i + 1, seconds.last());
    }
    const Figures f = figures({seconds.begin(), seconds.end()});
    std::printf("generation, %d runs: median %.2f s, worst %.2f s\n", runs, f.median, f.worst);
    printSize("asset tree", tree);
    printSize("built in  ", builtin);
    return 0;
}
