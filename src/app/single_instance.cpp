#include "app/single_instance.hpp"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>
#include <optional>

#include "app/dialogs.hpp"
#include "app/platform_window.hpp"
#include "core/platform.hpp"

namespace varnelle {

namespace {

// A later start tries for this long to reach the running copy (which may be starting up on a
// slow disk, or busy for a moment) before it gives up.
constexpr int HAND_OVER_MS = 5000;
constexpr int REPLY_MS = 1000;
constexpr int RETRY_PAUSE_MS = 100;

const QByteArray SHOW = "show\n";
const QByteArray SHOWN = "shown\n";

// "5 minutes", "3 hours", "2 days": how long ago the lock was last written.
QString age_text(qint64 seconds) {
    const auto unit = [](qint64 n, const char* one) { return QString::number(n) + " " + one + (n == 1 ? "" : "s"); };
    if (seconds < 120) return unit(std::max<qint64>(seconds, 0), "second");
    if (seconds < 2 * 3600) return unit(seconds / 60, "minute");
    if (seconds < 2 * 86400) return unit(seconds / 3600, "hour");
    return unit(seconds / 86400, "day");
}

// Names of one computer may differ in case (Windows' names are upper case, host names need not be).
bool same_computer(const QString& host) { return host.compare(computer_name(), Qt::CaseInsensitive) == 0; }

// The computer named in the lock file; nothing when the file cannot be read.
std::optional<QString> lock_host(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, program;
    if (!lock.getLockInfo(&pid, &host, &program)) return std::nullopt;
    return host;
}

}  // namespace

std::filesystem::path SingleInstance::lock_path(const std::filesystem::path& folder) {
    std::filesystem::path lock = folder;
    lock += ".lock";
    return lock;
}

SingleInstance::SingleInstance(const std::filesystem::path& folder)
    : lock_(QString::fromStdString(path_text(lock_path(folder)))), name_(server_name(folder)) {
    // The lock is held for the whole run: it is stale only when its process is gone, however old.
    lock_.setStaleLockTime(0);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
}

QString SingleInstance::server_name(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    if (ec) full = folder;
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(path_text(full)), QCryptographicHash::Sha256);
    return "varnelle-" + QString::fromLatin1(digest.toHex().left(24));
}

SingleInstance::Start SingleInstance::claim(Dialogs& dialogs) {
    const QDeadlineTimer deadline(HAND_OVER_MS);
    for (;;) {
        // A lock left by a copy that was killed or crashed is taken over here when its process is
        // known to be gone.
        if (lock_.tryLock(0)) {
            listen();
            return Start::Run;
        }
        if (lock_.error() != QLockFile::LockFailedError) return Start::Run;
        allow_foreground_handover();
        if (hand_over()) return Start::HandedOver;
        // Only after a first try to reach it: a copy starting this moment holds its lock a moment
        // after it has written it.
        if (take_over_if_stale() && lock_.tryLock(0)) {
            listen();
            return Start::Run;
        }
        if (deadline.hasExpired()) break;
        QThread::msleep(RETRY_PAUSE_MS);
    }
    if (start_anyway(dialogs)) {
        listen();
        return Start::Run;
    }
    return Start::AlreadyRunning;
}

bool SingleInstance::take_over_if_stale() {
    const std::optional<QString> host = lock_host(lock_);
    if (!host || !same_computer(*host)) return false;
    // A running copy keeps its lock file open and locked, so removing it fails for as long as it
    // runs, whatever became of the process number written in it (gone to another program, to
    // another copy of this one, or to this very process).
    return lock_.removeStaleLockFile();
}

bool SingleInstance::start_anyway(Dialogs& dialogs) {
    const std::optional<QString> host = lock_host(lock_);
    if (!host || same_computer(*host)) {
        // It runs on this computer but does not answer (busy, or hung).
        dialogs.info("Varnelle is already running.");
        return false;
    }
    // Written on another computer that shares this folder (a roaming or network profile): whether
    // that copy still runs cannot be told from here, so the learner decides.
    const QString age = age_text(QFileInfo(lock_.fileName()).lastModified().secsTo(QDateTime::currentDateTime()));
    const QString question = "Varnelle seems to be running on the computer " + *host + " (since " + age +
                             " ago), which shares your progress folder, but it does not answer.\n"
                             "Start it here anyway? Do this only if it is not running there: two copies would "
                             "overwrite each other's answers.";
    if (!dialogs.ask_yes_no(question, Answer::No)) return false;  // two copies would overwrite each other
    if (lock_.removeStaleLockFile() && lock_.tryLock(0)) return true;
    dialogs.info("Varnelle is still running on the computer " + *host + ". Close it there, then start it here again.");
    return false;
}

void SingleInstance::listen() {
    QLocalServer::removeServer(name_);  // what a killed copy left behind; the lock says none is running
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) return;
                if (socket->readLine() == SHOW) {
                    if (on_second_start) on_second_start();
                    socket->write(SHOWN);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
    // Without the server later starts cannot hand over; they tell the learner instead.
    server_.listen(name_);
}

bool SingleInstance::hand_over() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(REPLY_MS)) return false;
    socket.write(SHOW);
    if (!socket.waitForBytesWritten(REPLY_MS)) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(REPLY_MS)) return false;
    return socket.readLine() == SHOWN;
}

void bring_to_front(QWidget& window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace varnelle
