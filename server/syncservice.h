#pragma once

#include "soapILedgerwickserviceService.h"

class RequestGate;
class SyncStore;

// The eight operations of ILedgerwick on top of the store. One object serves one
// connection; copy() makes the object for the next connection's thread.
class SyncService : public ILedgerwickserviceService {
public:
    explicit SyncService(SyncStore& store);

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
