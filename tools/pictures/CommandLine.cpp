/*
 * Parses the companion program's command line and carries out set, reset and list on the slots of
 * OwnSlots. runCommand picks a runner by the first argument, and each runner checks its arguments,
 * does the work and ends with Success or through fail. A Failed pairs an exit status with a
 * Russian message. fail prints the message, adds the usage text only for usage errors and returns
 * the status as the exit code. set checks its caption before it reads the photo.
 */
#include "CommandLine.h"

#include "OwnSlots.h"
#include "pictures/Captions.h"
#include "pictures/OwnPicture.h"

#include <QRect>

#include <optional>

namespace ownpictures {
namespace {

// Printed for --help and after each usage error, never after a plain failure.
QString usage()
{
    return QStringLiteral(
        "Как пользоваться:\n"
        "  zernita-pictures                      окно для выбора своих картинок\n"
        "  zernita-pictures set НОМЕР ФОТО [--caption ПОДПИСЬ] [--crop X,Y,Ш,В]\n"
        "                                        сделать из фото картинку номер НОМЕР (1–8)\n"
        "  zernita-pictures reset НОМЕР          вернуть картинку, которая была в игре\n"
        "  zernita-pictures list                 показать все восемь картинок\n"
        "Картинки считаются, как на экране выбора: слева направо, затем второй ряд.\n"
        "--crop задаёт часть фото в точках (фото уже повёрнуто как надо); она\n"
        "становится портретной 5 : 7, по умолчанию берётся середина фото.\n");
}

struct Failed {
    int status;
    QString message;
};

// The slot argument: not a number is a usage error, a number outside 1 … 8 a failure.
std::optional<Failed> parseSlot(const QString& text, int* slot)
{
    // Text that is not an integer, such as «3x», is a usage error. «9» parses but fails isSlot, so
    // it is a Failure. *slot is written either way.
    bool ok = false;
    *slot = text.toInt(&ok);
    if (!ok)
        return Failed{UsageError, QStringLiteral("Номер картинки «%1» — не число").arg(text)};
    if (!isSlot(*slot))
        return Failed{
            Failure,
            QStringLiteral("Картинки с номером %1 нет: номера от %2 до %3").arg(*slot).arg(kFirstSlot).arg(kLastSlot)};
    return std::nullopt;
}

// Accepts exactly four comma-separated non-negative integers, with spaces allowed: « 10,
// 20,500,700» gives QRect(10, 20, 500, 700). A zero width or height, a negative value or a wrong
// count gives nullopt. Whether the rectangle lies inside the photo is left to runSet.
std::optional<QRect> parseCrop(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok || values[i] < 0)
            return std::nullopt;
    }
    if (values[2] == 0 || values[3] == 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

struct SetRequest {
    int slot = 0;
    QString photo;
    QString caption;
    std::optional<QRect> crop;
};

// Scans from index 1, past the word set. Options may stand anywhere, and a repeated option keeps
// its last value. The word after --caption or --crop is always taken as its value, even when it
// starts with --.
std::optional<Failed> parseSet(const QStringList& args, SetRequest* request)
{
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const bool takesValue = arg == QLatin1String("--caption") || arg == QLatin1String("--crop");
        if (takesValue && i + 1 >= args.size())
            return Failed{UsageError, QStringLiteral("После %1 нужно значение").arg(arg)};
        if (arg == QLatin1String("--caption")) {
            request->caption = args.at(++i).trimmed();
        } else if (arg == QLatin1String("--crop")) {
            request->crop = parseCrop(args.at(++i));
            if (!request->crop)
                return Failed{
                    UsageError,
                    QStringLiteral("--crop «%1»: нужно четыре целых числа X,Y,Ш,В, ширина и высота больше нуля")
                        .arg(args.at(i))};
        } else if (arg.startsWith(QLatin1String("--"))) {
            return Failed{UsageError, QStringLiteral("Неизвестный параметр %1").arg(arg)};
        } else {
            positional << arg;
        }
    }
    // The first positional is the slot and the second is the photo. The photo is stored before the
    // slot is checked.
    if (positional.size() != 2)
        return Failed{UsageError, QStringLiteral("Команде set нужны номер картинки и фото")};
    request->photo = positional.at(1);
    return parseSlot(positional.at(0), &request->slot);
}

int fail(QTextStream& err, const Failed& failed)
{
    err << failed.message << '\n';
    if (failed.status == UsageError)
        err << usage();
    return failed.status;
}

// Steps run from cheap to costly: arguments, caption, photo load, crop, cut, save. Warnings go to
// out only after the save succeeds, since they never stop it.
int runSet(const QStringList& args, QTextStream& out, QTextStream& err)
{
    SetRequest request;
    if (const auto failed = parseSet(args, &request))
        return fail(err, *failed);
    if (const QString problem = pictures::captionProblem(request.caption); !problem.isEmpty())
        return fail(err, {UsageError, problem});
    const pictures::Photo photo = pictures::loadPhoto(request.photo);
    if (!photo.error.isEmpty())
        return fail(err, {Failure, photo.error});
    // A crop the user gave is fitted to the photo's size; without one, the middle of the photo is
    // taken.
    const QRect crop = request.crop ? pictures::fittedCrop(*request.crop, photo.image.size())
                                    : pictures::centredCrop(photo.image.size());
    if (crop.isEmpty())
        return fail(err, {Failure, QStringLiteral("Часть --crop лежит вне фото размером %1 × %2")
                                       .arg(photo.image.width())
                                       .arg(photo.image.height())});
    const Draft draft = cut(photo.image, crop);
    if (const QString error = save(request.slot, draft, request.caption); !error.isEmpty())
        return fail(err, {Failure, error});
    for (const QString& warning : warnings(draft.findings))
        out << QStringLiteral("Внимание: ") << warning << '\n';
    out << QStringLiteral("Картинка %1 «%2» сохранена в %3\n")
               .arg(request.slot)
               .arg(request.caption.isEmpty() ? designCaption(request.slot) : request.caption, ownFolder(request.slot));
    return Success;
}

int runReset(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 2)
        return fail(err, {UsageError, QStringLiteral("Команде reset нужен номер картинки")});
    int slot = 0;
    if (const auto failed = parseSlot(args.at(1), &slot))
        return fail(err, *failed);
    if (const QString error = reset(slot); !error.isEmpty())
        return fail(err, {Failure, error});
    out << QStringLiteral("Картинка %1 снова «%2», как была в игре\n").arg(slot).arg(designCaption(slot));
    return Success;
}

// A damaged captions file is reported on err, but all the slots are still printed and the exit
// status becomes Failure. The loop reads one caption per slot, so it needs ownCaptions to return
// kSlots lines even when it reports an error.
int runList(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 1)
        return fail(err, {UsageError, QStringLiteral("Команде list ничего не нужно")});
    QString error;
    const QStringList captions = ownCaptions(&error);
    if (!error.isEmpty())
        err << error << '\n';
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        const QString& own = captions.at(slot - kFirstSlot);
        out << slot << ". «" << (own.isEmpty() ? designCaption(slot) : own) << "» — "
            << (isOwn(slot) ? QStringLiteral("своя картинка, %1").arg(ownFolder(slot))
                            : QStringLiteral("картинка игры"))
            << '\n';
    }
    return error.isEmpty() ? Success : Failure;
}

}  // namespace

// arguments holds no program name. An empty list gives an empty command, which matches nothing and
// ends as an unknown-command usage error with status 2.
int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString command = arguments.value(0);
    if (command == QLatin1String("set"))
        return runSet(arguments, out, err);
    if (command == QLatin1String("reset"))
        return runReset(arguments, out, err);
    if (command == QLatin1String("list"))
        return runList(arguments, out, err);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << usage();
        return Success;
    }
    return fail(err, {UsageError, QStringLiteral("Неизвестная команда «%1»").arg(command)});
}

}  // namespace ownpictures
