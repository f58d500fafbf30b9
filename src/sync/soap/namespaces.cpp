// The one namespace table of the ILedgerwick contract, shared by the client and
// the server (gSOAP wants it defined exactly once per program).
#include "ILedgerwickservice.nsmap"
