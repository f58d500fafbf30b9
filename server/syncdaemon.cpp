#include "syncdaemon.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "connectionwatch.h"
#include "connectionworkers.h"
#include "requestgate.h"
#include "syncservice.h"
#include "syncstore.h"

std::atomic_bool SyncDaemon::s_stop{false};

namespace {

// Installations probe the service address with HEAD before they call it.
int answerHead(struct soap* soap)
{
    static const char answer[] =
        "HTTP/1.1 200 OK\r\nServer: ledgerwick-syncd\r\nContent-Length: 0\r\n"
        "Connection: close\r\n\r\n";
    soap->fsend(soap, answer, sizeof answer - 1);
    return SOAP_STOP;
}

std::string numericAddress(const sockaddr_storage& address)
{
    char text[INET6_ADDRSTRLEN] = {0};
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr, text,
                  sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr, text,
                  sizeof text);
    return text;
}

// The last address of an X-Forwarded-For list (the one our own proxy added),
// or empty when it is not an address.
std::string forwardedAddress(const std::string& list)
{
    const auto comma = list.rfind(',');
    std::string last = comma == std::string::npos ? list : list.substr(comma + 1);
    const auto first = last.find_first_not_of(' ');
    const auto end = last.find_last_not_of(' ');
    last = first == std::string::npos ? std::string() : last.substr(first, end - first + 1);
    unsigned char binary[sizeof(in6_addr)];
    if (inet_pton(AF_INET, last.c_str(), binary) == 1 ||
        inet_pton(AF_INET6, last.c_str(), binary) == 1)
        return last;
    return {};
}

}  // namespace

SyncDaemon::SyncDaemon(const SyncdOptions& options, SyncStore& store)
    : m_options(options),
      m_store(store),
      m_gate(std::make_unique<RequestGate>(options.addressRate, options.addressBurst,
                                           options.accountRate, options.accountBurst))
{
}

SyncDaemon::~SyncDaemon()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_active == 0; });
    lock.unlock();
    m_workers.reset();
    if (m_listener) {
        m_listener->destroy();
        delete m_listener;
    }
}

void SyncDaemon::Stop()
{
    s_stop = true;
}

bool SyncDaemon::Start(std::string& error)
{
    m_listener = new SyncService(m_store, m_gate.get());
    struct soap* soap = m_listener->soap;
    soap_set_mode(soap, SOAP_C_UTFSTRING);
    // Replies carry no value twice, so they need no multi-reference pass: with
    // it gSOAP walks its whole pointer table for every reply it writes.
    soap_set_omode(soap, SOAP_XML_TREE);
    soap->socket_flags = MSG_NOSIGNAL;
    soap->bind_flags = SO_REUSEADDR;
    soap->recv_timeout = m_options.timeoutSeconds;
    soap->send_timeout = m_options.timeoutSeconds;
    soap->accept_timeout = 1;  // to notice Stop() and to write the health line
    soap->recv_maxlength = static_cast<ULONG64>(m_options.RequestLimit());
    soap->maxlevel = 64;
    soap->maxoccurs = 10000;
    soap->fhead = answerHead;

    if (!m_options.certFile.empty()) {
        soap_ssl_init();
        if (soap_ssl_server_context(soap, SOAP_SSL_DEFAULT | SOAP_TLSv1_2 | SOAP_TLSv1_3, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr) != SOAP_OK ||
            SSL_CTX_use_certificate_chain_file(soap->ctx, m_options.certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(soap->ctx, m_options.keyFile.c_str(), SSL_FILETYPE_PEM) !=
                1 ||
            SSL_CTX_check_private_key(soap->ctx) != 1) {
            error = "cannot load the certificate " + m_options.certFile + " and key " +
                    m_options.keyFile;
            return false;
        }
    }
    // A deep backlog: when many installations connect at once, a full one
    // drops their connection attempts and each then waits a whole second to
    // try again. The kernel caps it at net.core.somaxconn.
    if (!soap_valid_socket(m_listener->bind(m_options.host.c_str(), m_options.port, 1024))) {
        char text[512] = {0};
        m_listener->soap_sprint_fault(text, sizeof text);
        error = "cannot listen on " + m_options.host + ":" + std::to_string(m_options.port) + ": " +
                text;
        return false;
    }
    m_port = m_options.port;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(soap->master, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        if (address.ss_family == AF_INET)
            m_port = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        else if (address.ss_family == AF_INET6)
            m_port = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    }
    if (!m_options.portFile.empty()) {
        const std::string partial = m_options.portFile + ".part";
        if (FILE* file = std::fopen(partial.c_str(), "w")) {
            std::fprintf(file, "%d\n", m_port);
            std::fclose(file);
            std::rename(partial.c_str(), m_options.portFile.c_str());
        }
    }
    m_workers = std::make_unique<ConnectionWorkers>(
        [this] { return static_cast<SyncService*>(m_listener->copy()); },
        [this](SyncService& connection, SOAP_SOCKET socket) {
            serveConnection(connection, socket);
        },
        m_options.workers > 0 ? m_options.workers : m_options.maxConnections);
    m_lastHealth = std::chrono::steady_clock::now();
    return true;
}

void SyncDaemon::Run()
{
    while (!s_stop) {
        reportHealth();
        if (!soap_valid_socket(m_listener->accept())) {
            if (m_listener->soap->errnum == 0)
                continue;  // the accept limit passed: look at the stop flag again
            if (s_stop)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_active >= m_options.maxConnections) {
                refuseBusy(m_listener->soap);
                continue;
            }
            ++m_active;
        }
        const SOAP_SOCKET socket = m_listener->soap->socket;
        m_listener->soap->socket = SOAP_INVALID_SOCKET;  // a worker owns it now
        m_workers->Hand(socket);
    }
    reportHealth(true);  // the last counts, as the service stops
}

void SyncDaemon::reportHealth(bool atOnce)
{
    if (m_options.healthSeconds <= 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!atOnce && now - m_lastHealth < std::chrono::seconds(m_options.healthSeconds))
        return;
    m_lastHealth = now;
    int open = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        open = m_active;
    }
    std::fprintf(stderr, "ledgerwick-syncd: %s\n", m_health.Line(open).c_str());
    std::fflush(stderr);
}

// Called on the accepting thread, so it never waits: the answer fits in the
// socket's buffer, and what the client already sent is read away so that the
// close does not reset the connection before the client has read the answer.
// Over TLS there is no handshake yet to answer in: the connection is closed.
void SyncDaemon::refuseBusy(struct soap* soap)
{
    ++m_health.refused;
    const int socket = soap->socket;
    if (m_options.certFile.empty()) {
        static const char answer[] =
            "HTTP/1.1 503 Service Unavailable\r\nServer: ledgerwick-syncd\r\nRetry-After: 1\r\n"
            "Content-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(socket, answer, sizeof answer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::shutdown(socket, SHUT_WR);
        char discard[4096];
        for (int i = 0; i < 64 && ::recv(socket, discard, sizeof discard, MSG_DONTWAIT) > 0; ++i) {
        }
    }
    ::close(socket);
    soap->socket = SOAP_INVALID_SOCKET;
}

std::string SyncDaemon::clientAddress(struct soap* soap, const ConnectionWatch& watch) const
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (getpeername(soap->socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return {};
    const std::string address = numericAddress(peer);
    if (!m_options.trustedProxy.empty() && address == m_options.trustedProxy) {
        const std::string forwarded = forwardedAddress(watch.ForwardedFor());
        if (!forwarded.empty())
            return forwarded;
    }
    return address;
}

void SyncDaemon::serveConnection(SyncService& connection, int socket)
{
    connection.soap->socket = socket;
    connection.BeginConnection();
    {
        ConnectionWatch watch(connection.soap, m_options.requestSeconds, m_options.minRate,
                              m_options.timeoutSeconds, m_health);
        if (m_options.certFile.empty() || connection.ssl_accept() == SOAP_OK)
            serveRequest(connection, watch);
        if (watch.Expired())
            ++m_health.dropped;
    }
    // What the request allocated, then the connection (and its TLS session).
    connection.destroy();
    soap_force_closesock(connection.soap);
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_active;
    m_changed.notify_all();
}

// One request. Whatever cannot be read as a request of ours (not XML, not an
// envelope, an unknown operation, beyond the size or nesting limits) is answered
// with a SOAP fault; a peer that went away, timed out or was too slow is not.
// The steps of soap_begin_serve are taken one by one because it closes the
// connection without a word when the body is XML but no envelope.
void SyncDaemon::serveRequest(SyncService& connection, const ConnectionWatch& watch)
{
    struct soap* soap = connection.soap;
    soap_begin(soap);
    const bool received = !(soap_begin_recv(soap) || soap_envelope_begin_in(soap) ||
                            soap_recv_header(soap) || soap_body_begin_in(soap));
    if (watch.BytesIn() > 0)
        ++m_health.requests;
    if (!received) {
        if (soap->error == SOAP_POST)
            soap_sender_fault(soap, "The request is not a SOAP envelope", nullptr);
    } else {
        connection.SetClient(clientAddress(soap, watch));
        if (connection.dispatch() == SOAP_OK)
            return;
    }
    if (watch.Expired())
        return;
    if (soap->error != SOAP_OK && soap->error < SOAP_STOP && soap->error != SOAP_EOF) {
        if (connection.Refused())
            ++m_health.refused;
        else
            ++m_health.errors;
        soap_send_fault(soap);
    }
}
