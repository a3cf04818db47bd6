/*
 * Keeps one data connection handle per object and one such object for the process, and derives the
 * transport mode once a connection is up. connectInternet is the way in: it fetches the shared
 * object, connects it, then settles the mode from the stored type text, the platform's access
 * point kind and the carrier name. Two locks are at work: the holder's guards the pointer to the
 * shared object, the connection's guards its handle. Neither is held during the slow platform
 * calls that establish or release a connection.
 */
#include "net/ConnMgrConnection.h"

#include <memory>

#include "net/NetGlobals.h"
#include "platform/MessageBox.h"
#include "platform/Socket.h"

namespace {

struct Holder {
    std::mutex mutex;
    std::unique_ptr<ConnMgrConnection> connection;
};

Holder& holder() {
    static Holder h;
    return h;
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos]; false on any other character.
bool readHex(plat::WStringView text, size_t pos, size_t digits, uint64_t& value) {
    // The caller must make sure pos + digits lies within the text, as parseGuid does by checking
    // its length first. Each digit shifts the value by four bits: "1F" gives 1, then 1 * 16 + 15 =
    // 31.
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        int v = hexValue(text[pos + i]);
        if (v < 0) return false;
        value = value << 4 | uint64_t(v);
    }
    return true;
}

}  // namespace

ConnMgrConnection::ConnMgrConnection() {
    if (!plat::socketsStarted()) plat::socketStartup();
}

ConnMgrConnection::~ConnMgrConnection() {
    release();
}

bool ConnMgrConnection::isConnected() const {
    return plat::dataConnectionUp();
}

bool ConnMgrConnection::connect(plat::WStringView guidText) {
    // Comes before the text is parsed, so a malformed GUID also ends the connection held so far.
    release();
    std::optional<plat::Guid> destination = parseGuid(guidText);
    if (!destination) return false;
    bool exclusive = breakConnectionMode.load() == 0;
    // Can block for up to a minute, so mutex_ is not held here; holdsConnection and release stay
    // responsive meanwhile.
    plat::DataConnectionHandle h =
        plat::establishDataConnection(*destination, exclusive, kEstablishTimeoutMs);
    std::lock_guard lock(mutex_);
    handle_ = h;
    return h != 0;
}

void ConnMgrConnection::release() {
    plat::DataConnectionHandle h;
    {
        // The handle is taken and zeroed in one locked step, so of two threads releasing at once
        // only one gets it. The platform call follows outside the lock, with 0 when nothing was
        // held.
        std::lock_guard lock(mutex_);
        h = handle_;
        handle_ = 0;
    }
    plat::releaseDataConnection(h);
}

bool ConnMgrConnection::holdsConnection() const {
    std::lock_guard lock(mutex_);
    return handle_ != 0;
}

std::optional<plat::Guid> ConnMgrConnection::parseGuid(plat::WStringView text) {
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text[0] != u'{' || text[37] != u'}' || text[9] != u'-' ||
        text[14] != u'-' || text[19] != u'-' || text[24] != u'-')
        return std::nullopt;
    plat::Guid g;
    uint64_t v;
    if (!readHex(text, 1, 8, v)) return std::nullopt;
    g.data1 = uint32_t(v);
    if (!readHex(text, 10, 4, v)) return std::nullopt;
    g.data2 = uint16_t(v);
    if (!readHex(text, 15, 4, v)) return std::nullopt;
    g.data3 = uint16_t(v);
    // The pairs start at 20 and 22, then at 25, 27 and so on up to 35; the last digit is at 36,
    // just before the closing brace.
    for (size_t i = 0; i < 8; ++i) {
        // Two bytes before the last dash, six after it.
        size_t pos = i < 2 ? 20 + 2 * i : 25 + 2 * (i - 2);
        if (!readHex(text, pos, 2, v)) return std::nullopt;
        g.data4[i] = uint8_t(v);
    }
    return g;
}

ConnMgrConnection& connMgrConnection() {
    // The lock covers creation only. The reference returned is valid until deleteConnMgrConnection
    // runs.
    std::lock_guard lock(holder().mutex);
    if (!holder().connection) holder().connection = std::make_unique<ConnMgrConnection>();
    return *holder().connection;
}

void deleteConnMgrConnection() {
    // Declared outside the locked block, so the destructor, which releases the connection, runs
    // after the holder's lock is free.
    std::unique_ptr<ConnMgrConnection> gone;
    {
        std::lock_guard lock(holder().mutex);
        gone.swap(holder().connection);
    }
}

bool connectInternet() {
    // On failure the type text and transportMode keep their earlier values.
    if (!connMgrConnection().connect(kInternetDestination)) {
        showNetMessageBox(u"请在\"设置－连接－网络管理\"中，对接入点进行正确的设置。", u"提示信息",
                          plat::MB_OK);
        return false;
    }
    plat::WString type = connectionTypeText();
    if (type.empty()) {
        type = u"net";
        // Only this default is stored; the access point's verdict below changes the local copy and
        // leaves the stored text alone.
        setConnectionTypeText(type);
    }
    // Where the platform knows the access point, it decides: a WAP access point can only
    // reach the servers through the gateway.
    switch (plat::accessPointKind()) {
        case plat::AccessPointKind::Direct:
            type = u"net";
            break;
        case plat::AccessPointKind::Gateway:
            type = u"wap";
            break;
        case plat::AccessPointKind::Unknown:
            break;
    }
    transportMode.store(transportModeFor(type, carrierName()));
    return true;
}
