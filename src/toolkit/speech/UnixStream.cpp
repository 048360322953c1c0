/*
 * Opens a non-blocking, close-on-exec local stream socket and runs it from Qt's event loop with
 * two socket notifiers. The read notifier stays on and hands every chunk to received(). The write
 * notifier is switched on only while bytes queued by write() are still waiting for the socket to
 * take them. A failed send or recv, or the end of the stream, closes the socket and emits
 * closed(), while close() on its own tears down without a signal. open() closes any earlier
 * connection first, so one object can be reused for each new attempt.
 */
#include "toolkit/speech/UnixStream.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace toolkit {

UnixStream::~UnixStream()
{
    close();
}

bool UnixStream::open(const QString& path)
{
    close();
    const QByteArray name = path.toLocal8Bit();
    sockaddr_un address{};
    // The zero-initialised address keeps its last byte as the terminating NUL only when the name
    // is shorter than sun_path, so a name that fills it is refused instead of being cut short.
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A local connection is made or refused at once; a listener too busy to
    // take it (EAGAIN) counts as refused, and is tried again later.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    readable_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(readable_.get(), &QSocketNotifier::activated, this, &UnixStream::readAvailable);
    writable_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
    // An idle connected socket is always writable, so an enabled write notifier would fire on
    // every pass of the loop; it is switched on only when a send returns EAGAIN.
    writable_->setEnabled(false);
    connect(writable_.get(), &QSocketNotifier::activated, this, &UnixStream::writePending);
    return true;
}

void UnixStream::write(const QByteArray& bytes)
{
    if (fd_ < 0)
        return;
    pending_ += bytes;
    writePending();
}

void UnixStream::writePending()
{
    while (fd_ >= 0 && !pending_.isEmpty()) {
        const ssize_t sent = ::send(fd_, pending_.constData(), std::size_t(pending_.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            // A partial send drops only the bytes taken, and the loop offers the rest until the
            // socket is full or the queue is empty.
            pending_.remove(0, sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            writable_->setEnabled(true);
            return;
        } else {
            lost();
            return;
        }
    }
    // close() releases the notifiers, so writable_ may already be empty here.
    if (writable_)
        writable_->setEnabled(false);
}

void UnixStream::readAvailable()
{
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::recv(fd_, buffer, sizeof(buffer), 0);
        if (got > 0) {
            emit received(QByteArray(buffer, got));
            if (fd_ < 0)  // a reader of the bytes closed the stream
                return;
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            // A recv that returns 0 is the service ending the stream; any error other than EINTR
            // or EAGAIN is treated the same way.
            lost();
            return;
        }
    }
}

void UnixStream::lost()
{
    close();
    emit closed();
}

void UnixStream::close()
{
    // Possibly called from a notifier's own signal: it goes once that returns.
    for (std::unique_ptr<QSocketNotifier>* notifier : {&readable_, &writable_}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            notifier->release()->deleteLater();
        }
    }
    pending_.clear();
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

}  // namespace toolkit
