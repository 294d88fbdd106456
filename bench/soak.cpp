// The soak run: tens of thousands of random user operations on the virtual mouse through the program's
// session, profile actions, settings writer and command line, from a fixed seed, each followed by the
// checks of what must hold between the mouse, the session and the stored lists; then whether the
// resident memory grew between the end of the warm-up and the end of the run.
//
//   soak [--seed N] [--operations N] [--rss-growth-kib N] [--verbose]
//
// Exits 1 naming the seed, the operation and what broke; --verbose prints every operation, so a failing
// seed's steps can be read back.
#include "processfootprint.h"
#include "soakrun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cstdio>

namespace {

constexpr quint32 DefaultSeed = 20260101;
constexpr int DefaultOperations = 50000;
// Settings files, JSON documents and the allocator's pools settle within this; a leak of one object per
// operation passes it within a few thousand operations.
constexpr long DefaultGrowthKib = 8 * 1024;
constexpr int CheckpointEvery = 500;

int fail(quint32 seed, long operation, const QString& what, const QString& why) {
    std::fprintf(stderr, "soak: seed %u, operation %ld (%s): %s\n", seed, operation, qPrintable(what),
                 qPrintable(why));
    return 1;
}

long number(const QCommandLineParser& parser, const QString& option, long fallback) {
    bool ok = false;
    const long value = parser.value(option).toLong(&ok);
    return parser.isSet(option) && ok ? value : fallback;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("krv.*=false"));
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("seed"), QStringLiteral("the generator's seed"), QStringLiteral("N")},
         {QStringLiteral("operations"), QStringLiteral("how many operations"), QStringLiteral("N")},
         {QStringLiteral("rss-growth-kib"), QStringLiteral("the growth that fails"), QStringLiteral("N")},
         {QStringLiteral("verbose"), QStringLiteral("print every operation")}});
    parser.process(app);
    const auto seed = quint32(number(parser, QStringLiteral("seed"), DefaultSeed));
    const long operations = number(parser, QStringLiteral("operations"), DefaultOperations);
    const long growthBound = number(parser, QStringLiteral("rss-growth-kib"), DefaultGrowthKib);
    const bool verbose = parser.isSet(QStringLiteral("verbose"));
    if (verbose)
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A tenth of the run, so that the stored lists have reached their usual size before memory is read.
    const long warmup = std::max(operations / 10, 1L);

    SoakRun run(seed);
    if (const std::optional<QString> failed = run.start())
        return fail(seed, 0, QStringLiteral("connect"), *failed);
    std::optional<long> warmResident;
    std::optional<int> warmDescriptors;
    QElapsedTimer timer;
    timer.start();
    for (long operation = 1; operation <= operations; ++operation) {
        std::optional<QString> failed = run.step();
        if (verbose)
            std::printf("%ld %s\n", operation, qPrintable(run.lastOperation()));
        if (!failed && operation % CheckpointEvery == 0) {
            failed = run.checkAll();
            if (verbose)
                std::printf("checkpoint %ld: RSS %ld KiB\n", operation,
                            ProcessFootprint::residentKib().value_or(0));
        }
        if (failed)
            return fail(seed, operation, run.lastOperation(), *failed);
        if (operation == warmup) {
            warmResident = ProcessFootprint::residentKib();
            warmDescriptors = ProcessFootprint::openDescriptors();
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (const std::optional<QString> failed = run.checkAll())
        return fail(seed, operations, QStringLiteral("the end"), *failed);

    std::printf("soak seed: %u\n", seed);
    std::printf("soak operations: %ld\n", operations);
    std::printf("soak rate: %.0f operations/s\n", double(operations) / seconds);
    const std::optional<long> resident = ProcessFootprint::residentKib();
    const std::optional<int> descriptors = ProcessFootprint::openDescriptors();
    if (!warmResident || !resident || !warmDescriptors || !descriptors) {
        std::printf("soak memory: not measured on this platform\n");
        return 0;
    }
    std::printf("soak RSS after warm-up: %ld KiB\n", *warmResident);
    std::printf("soak RSS at end: %ld KiB\n", *resident);
    std::printf("soak fds after warm-up: %d fds\n", *warmDescriptors);
    std::printf("soak fds at end: %d fds\n", *descriptors);
    if (*resident - *warmResident > growthBound)
        return fail(seed, operations, QStringLiteral("the end"),
                    QStringLiteral("resident memory grew by %1 KiB after the warm-up, more than %2 KiB")
                        .arg(*resident - *warmResident)
                        .arg(growthBound));
    if (*descriptors > *warmDescriptors)
        return fail(
            seed, operations, QStringLiteral("the end"),
            QStringLiteral("open descriptors went from %1 to %2").arg(*warmDescriptors).arg(*descriptors));
    return 0;
}
