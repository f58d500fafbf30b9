#pragma once

#include "soapILedgerwickserviceService.h"

class RequestGate;
class SyncStore;

// The eight operations of ILedgerwick on top of the store. One object serves one
// connection at a time; copy() makes the object for another serving thread. With a
// gate, every operation first asks it whether the client and the account may go
// on; a refused request gets a SOAP fault and never reaches the store.
class SyncService : public ILedgerwickserviceService {
public:
    explicit SyncService(SyncStore& store, RequestGate* gate = nullptr);

    // Forgets the previous connection's client and refusal (a service serves
    // one connection after another).
    void BeginConnection()
    {
        m_client.clear();
        m_refused = false;
    }
    // The client address the gate counts this connection's requests against.
    void SetClient(const std::string& address) { m_client = address; }
    // True once a request of this connection was refused by the gate.
    bool Refused() const { return m_refused; }

    ILedgerwickserviceService* copy() override;

    int CheckUser(const std::string& UserName, const std::string& Password,
                  std::string& return_) override;
    int GetAllUploadDate(const std::string& UserName, const std::string& Password,
                         ns1__GetAllUploadDateResponse& result) override;
    int GetUserData(const std::string& UserName, const std::string& Password,
                    const std::string& UploadDate, ns1__GetUserDataResponse& result) override;
    int UploadUserData(const std::string& UserName, const std::string& Password,
                       const std::string& IP, const std::string& MAC,
                       const std::string& ClientVersion, const std::string& Remark, LONG64 iSize,
                       xsd__base64Binary* UserDataFile, std::string& return_) override;
    int DeleteData(const std::string& UserName, const std::string& Password,
                   const std::string& UploadDate, int DeleteFlag, std::string& return_) override;
    int UserRegister(const std::string& UserName, const std::string& Password,
                     const std::string& IP, const std::string& MAC,
                     const std::string& ClientVersion, std::string& return_) override;
    int ChangePassword(const std::string& UserName, const std::string& OldPassword,
                       const std::string& NewPassword, std::string& return_) override;
    int UnRegisterSynUser(const std::string& UserName, const std::string& Password,
                          std::string& return_) override;

private:
    template <typename Operation>
    int guarded(const std::string& account, Operation operation);

    SyncStore& m_store;
    RequestGate* m_gate;
    std::string m_client;
    bool m_refused = false;
};
