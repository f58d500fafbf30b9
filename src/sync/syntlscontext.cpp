/*
 * Keeps one run-wide extra CA file path behind a mutex and sets up gSOAP TLS client contexts that
 * require server authentication over TLS 1.2 or 1.3. Prepare uses the run's default path when it
 * is given none, initialises the TLS library once per process and passes the CA file, if any, to
 * soap_ssl_client_context. ConfiguredCaFile reads the path from config.ini so start-up can hand it
 * to SetDefaultCaFile.
 */
#include "sync/syntlscontext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <mutex>

#include "stdsoap2.h"

namespace {
QMutex defaultCaMutex;
QString defaultCaFile;
}  // namespace

void SynTlsContext::SetDefaultCaFile(const QString& caFile)
{
    QMutexLocker lock(&defaultCaMutex);
    defaultCaFile = caFile;
}

QString SynTlsContext::DefaultCaFile()
{
    QMutexLocker lock(&defaultCaMutex);
    return defaultCaFile;
}

bool SynTlsContext::Prepare(struct soap* soap, const QString& givenCaFile)
{
    const QString caFile = givenCaFile.isEmpty() ? DefaultCaFile() : givenCaFile;
    // call_once makes soap_ssl_init run once, even when several worker threads prepare contexts at
    // the same moment.
    static std::once_flag initialised;
    std::call_once(initialised, [] { soap_ssl_init(); });

    // REQUIRE_SERVER_AUTHENTICATION checks the chain and the host name; the
    // system store stays in use next to the extra CA file.
    const unsigned short flags =
        SOAP_SSL_REQUIRE_SERVER_AUTHENTICATION | SOAP_TLSv1_2 | SOAP_TLSv1_3;
    // `ca` must outlive the call, because constData points into it. An empty caFile passes
    // nullptr, which leaves only the system store.
    const QByteArray ca = QFile::encodeName(caFile);
    return soap_ssl_client_context(soap, flags, nullptr, nullptr,
                                   caFile.isEmpty() ? nullptr : ca.constData(), nullptr,
                                   nullptr) == SOAP_OK;
}

QString SynTlsContext::ConfiguredCaFile(const QString& dataDir)
{
    const QString configPath = QDir(dataDir).filePath(QStringLiteral("config.ini"));
    if (!QFileInfo::exists(configPath))
        return {};
    QSettings config(configPath, QSettings::IniFormat);
    const QString name = config.value(QStringLiteral("Network/CAFile")).toString().trimmed();
    if (name.isEmpty())
        return {};
    // A relative name such as certs/home.pem resolves to <dataDir>/certs/home.pem; an absolute
    // name stays as it is.
    return QDir(dataDir).absoluteFilePath(name);
}
