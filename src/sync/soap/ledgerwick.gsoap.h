// The synchronisation service ILedgerwick as installations call it and as
// ledgerwick-syncd serves it: SOAP 1.1, rpc style, SOAP encoding.
// soapcpp2 generates both the client proxy and the service from this one file.

//gsoap ns1 service name: ILedgerwickservice
//gsoap ns1 service type: ILedgerwick
//gsoap ns1 service port: http://localhost/LWWebService21.dll/soap/ILedgerwick
//gsoap ns1 service namespace: urn:LedgerwickIntf-ILedgerwick
//gsoap ns1 service style: rpc
//gsoap ns1 service encoding: encoded
//gsoap ns1 service method-action: CheckUser "urn:LedgerwickIntf-ILedgerwick#CheckUser"
//gsoap ns1 service method-action: GetAllUploadDate "urn:LedgerwickIntf-ILedgerwick#GetAllUploadDate"
//gsoap ns1 service method-action: GetUserData "urn:LedgerwickIntf-ILedgerwick#GetUserData"
//gsoap ns1 service method-action: UploadUserData "urn:LedgerwickIntf-ILedgerwick#UploadUserData"
//gsoap ns1 service method-action: DeleteData "urn:LedgerwickIntf-ILedgerwick#DeleteData"
//gsoap ns1 service method-action: UserRegister "urn:LedgerwickIntf-ILedgerwick#UserRegister"
//gsoap ns1 service method-action: ChangePassword "urn:LedgerwickIntf-ILedgerwick#ChangePassword"
//gsoap ns1 service method-action: UnRegisterSynUser "urn:LedgerwickIntf-ILedgerwick#UnRegisterSynUser"

// xsd:long for the 64-bit sizes.
typedef long long xsd__long;

// The compressed ledger travels as xsd:base64Binary.
class xsd__base64Binary {
public:
    unsigned char* __ptr;
    int __size;
};

// A SOAP-encoded array of xsd:string. The class name must stay unprefixed:
// a prefixed name makes soapcpp2 send a plain sequence instead.
class ArrayOfstring {
public:
    std::string* __ptr;
    int __size;
};

struct ns1__GetAllUploadDateResponse {
    ArrayOfstring* return_;
    int iCount;
};

struct ns1__GetUserDataResponse {
    xsd__base64Binary* return_;
    xsd__long iSize;
};

int ns1__CheckUser(std::string UserName, std::string Password, std::string& return_);

int ns1__GetAllUploadDate(std::string UserName, std::string Password,
                          struct ns1__GetAllUploadDateResponse& result);

int ns1__GetUserData(std::string UserName, std::string Password, std::string UploadDate,
                     struct ns1__GetUserDataResponse& result);

int ns1__UploadUserData(std::string UserName, std::string Password, std::string IP,
                        std::string MAC, std::string ClientVersion, std::string Remark,
                        xsd__long iSize, xsd__base64Binary* UserDataFile, std::string& return_);

int ns1__DeleteData(std::string UserName, std::string Password, std::string UploadDate,
                    int DeleteFlag, std::string& return_);

int ns1__UserRegister(std::string UserName, std::string Password, std::string IP,
                      std::string MAC, std::string ClientVersion, std::string& return_);

int ns1__ChangePassword(std::string UserName, std::string OldPassword, std::string NewPassword,
                        std::string& return_);

int ns1__UnRegisterSynUser(std::string UserName, std::string Password, std::string& return_);
