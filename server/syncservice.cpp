/*
 * Implements the eight ILedgerwick operations by handing each to SyncStore through one wrapper,
 * guarded. The wrapper first asks the RequestGate, when there is one, to admit the client address
 * and the account, then runs the store call and turns any std::exception into a SOAP receiver
 * fault. Results are copied into memory owned by the gSOAP context, so they outlive the operation
 * until the reply is written. copy() gives each serving thread its own object that shares the same
 * store and gate.
 */
#include "syncservice.h"

#include <cstring>
#include <exception>

#include "requestgate.h"
#include "syncstore.h"

// A failure the reply codes cannot express becomes a SOAP fault, never a crash.
template <typename Operation>
int SyncService::guarded(const std::string& account, Operation operation)
{
    // m_client is whatever SetClient stored for this connection (empty if never set). m_refused
    // stays true until BeginConnection, and the daemon counts a refused request apart from errors.
    if (m_gate && !m_gate->Admit(m_client, account)) {
        m_refused = true;
        return soap_receiver_fault(soap, "Too many requests; try again later", nullptr);
    }
    // Only std::exception is caught; its what() text becomes the fault's detail.
    try {
        operation();
        return SOAP_OK;
    } catch (const std::exception& e) {
        return soap_receiver_fault(soap, "The synchronisation store failed", e.what());
    }
}

SyncService::SyncService(SyncStore& store, RequestGate* gate) : m_store(store), m_gate(gate) {}

// The new object's constructor gives it a context of its own; soap_done finishes that context
// before soap_copy_context fills it from the listener's. The copy thus serves with the listener's
// settings (limits, timeouts, TLS).
ILedgerwickserviceService* SyncService::copy()
{
    auto* dup = new SyncService(m_store, m_gate);
    soap_done(dup->soap);
    soap_copy_context(dup->soap, soap);
    return dup;
}

int SyncService::CheckUser(const std::string& UserName, const std::string& Password,
                           std::string& return_)
{
    return guarded(UserName, [&] { return_ = m_store.CheckUser(UserName, Password); });
}

int SyncService::GetAllUploadDate(const std::string& UserName, const std::string& Password,
                                  ns1__GetAllUploadDateResponse& result)
{
    return guarded(UserName, [&] {
        std::vector<std::string> dates;
        result.iCount = m_store.GetAllUploadDate(UserName, Password, dates);
        // soap_new_* allocates in the context, so the array lives past this lambda; with no dates
        // the array has size 0 and a null pointer.
        result.return_ = soap_new_ArrayOfstring(soap);
        result.return_->__size = int(dates.size());
        result.return_->__ptr =
            dates.empty() ? nullptr : soap_new_std__string(soap, int(dates.size()));
        for (size_t i = 0; i < dates.size(); ++i)
            result.return_->__ptr[i] = dates[i];
    });
}

int SyncService::GetUserData(const std::string& UserName, const std::string& Password,
                             const std::string& UploadDate, ns1__GetUserDataResponse& result)
{
    return guarded(UserName, [&] {
        std::vector<unsigned char> payload;
        result.iSize = m_store.GetUserData(UserName, Password, UploadDate, payload);
        result.return_ = soap_new_xsd__base64Binary(soap);
        result.return_->__size = int(payload.size());
        result.return_->__ptr = nullptr;
        if (!payload.empty()) {
            // The payload must be copied because the vector dies with the lambda. A failed
            // soap_malloc throws bad_alloc, which guarded turns into a fault like any store
            // failure.
            result.return_->__ptr = static_cast<unsigned char*>(soap_malloc(soap, payload.size()));
            if (!result.return_->__ptr)
                throw std::bad_alloc();
            std::memcpy(result.return_->__ptr, payload.data(), payload.size());
        }
    });
}

int SyncService::UploadUserData(const std::string& UserName, const std::string& Password,
                                const std::string& IP, const std::string& MAC,
                                const std::string& ClientVersion, const std::string& Remark,
                                LONG64 iSize, xsd__base64Binary* UserDataFile, std::string& return_)
{
    return guarded(UserName, [&] {
        // A missing attachment, or one with no data pointer, reaches the store as null with size
        // 0. The client's declared iSize is passed on separately and not compared here.
        const unsigned char* data = UserDataFile ? UserDataFile->__ptr : nullptr;
        const std::int64_t size = UserDataFile && UserDataFile->__ptr ? UserDataFile->__size : 0;
        return_ = m_store.UploadUserData(UserName, Password, IP, MAC, ClientVersion, Remark, iSize,
                                         data, size);
    });
}

int SyncService::DeleteData(const std::string& UserName, const std::string& Password,
                            const std::string& UploadDate, int DeleteFlag, std::string& return_)
{
    return guarded(UserName, [&] {
        return_ = m_store.DeleteData(UserName, Password, UploadDate, DeleteFlag);
    });
}

int SyncService::UserRegister(const std::string& UserName, const std::string& Password,
                              const std::string& IP, const std::string& MAC,
                              const std::string& ClientVersion, std::string& return_)
{
    return guarded(UserName, [&] {
        return_ = m_store.UserRegister(UserName, Password, IP, MAC, ClientVersion);
    });
}

int SyncService::ChangePassword(const std::string& UserName, const std::string& OldPassword,
                                const std::string& NewPassword, std::string& return_)
{
    return guarded(UserName,
                   [&] { return_ = m_store.ChangePassword(UserName, OldPassword, NewPassword); });
}

int SyncService::UnRegisterSynUser(const std::string& UserName, const std::string& Password,
                                   std::string& return_)
{
    return guarded(UserName, [&] { return_ = m_store.UnRegisterSynUser(UserName, Password); });
}
