#include "syncdaemon.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <thread>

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

// One request. Whatever cannot be read as a request of ours (not XML, not an
// envelope, an unknown operation, beyond the size or nesting limits) is answered
// with a SOAP fault; a peer that went away or timed out is not. The steps of
// soap_begin_serve are taken one by one because it closes the connection
// without a word when the body is XML but no envelope.
void serveRequest(SyncService& connection)
{
    struct soap* soap = connection.soap;
    soap_begin(soap);
    if (soap_begin_recv(soap) || soap_envelope_begin_in(soap) || soap_recv_header(soap) ||
        soap_body_begin_in(soap)) {
        if (soap->error == SOAP_POST)
            soap_sender_fault(soap, "The request is not a SOAP envelope", nullptr);
    } else if (connection.dispatch() == SOAP_OK) {
        return;
    }
    if (soap->error != SOAP_OK && soap->error < SOAP_STOP && soap->error != SOAP_EOF)
        soap_send_fault(soap);
}

}  // namespace

SyncDaemon::SyncDaemon(const SyncdOptions& options, SyncStore& store)
    : m_options(options), m_store(store)
{
}

SyncDaemon::~SyncDaemon()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_active == 0; });
    lock.unlock();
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
    m_listener = new SyncService(m_store);
    struct soap* soap = m_listener->soap;
    soap_set_mode(soap, SOAP_C_UTFSTRING);
    soap->socket_flags = MSG_NOSIGNAL;
    soap->bind_flags = SO_REUSEADDR;
    soap->recv_timeout = m_options.timeoutSeconds;
    soap->send_timeout = m_options.timeoutSeconds;
    soap->transfer_timeout = m_options.timeoutSeconds * 10;
    soap->accept_timeout = 1;  // to notice Stop()
    // base64 grows by a third; the envelope around the payload is small.
    soap->recv_maxlength = static_cast<ULONG64>(m_options.maxUploadBytes) / 3 * 4 + 1024 * 1024;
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
    if (!soap_valid_socket(m_listener->bind(m_options.host.c_str(), m_options.port, 100))) {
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
    return true;
}

void SyncDaemon::Run()
{
    while (!s_stop) {
        if (!soap_valid_socket(m_listener->accept())) {
            if (m_listener->soap->errnum == 0)
                continue;  // the accept limit passed: look at the stop flag again
            if (s_stop)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_active < m_options.maxConnections; });
            ++m_active;
        }
        auto* connection = static_cast<SyncService*>(m_listener->copy());
        m_listener->soap->socket = SOAP_INVALID_SOCKET;  // the connection owns it now
        std::thread([this, connection] { serveConnection(connection); }).detach();
    }
}

void SyncDaemon::serveConnection(SyncService* connection)
{
    if (m_options.certFile.empty() || connection->ssl_accept() == SOAP_OK)
        serveRequest(*connection);
    connection->destroy();
    delete connection;
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_active;
    m_changed.notify_all();
}
