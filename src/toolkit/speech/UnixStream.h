#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

namespace toolkit {

// A stream socket to a local service, read and written without ever
// blocking: what cannot be written at once waits for the socket to take it.
// The game needs no more of a network library than this, and so starts
// without loading one.
class UnixStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~UnixStream() override;

    // Connects at once, or fails at once (nobody listens there).
    bool open(const QString& path);
    bool isOpen() const { return fd_ >= 0; }
    void write(const QByteArray& bytes);
    // Ends the connection without a word; closed() is not emitted.
    void close();

signals:
    void received(const QByteArray& bytes);
    // The service ended the connection, or it broke.
    void closed();

private:
    void readAvailable();
    void writePending();
    void lost();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> readable_;
    std::unique_ptr<QSocketNotifier> writable_;
    QByteArray pending_;
};

}  // namespace toolkit
