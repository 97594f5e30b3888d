// Interface of the middleware client library k9sdk.dll: configuration, connection, packer,
// unpacker and the callback that owners of a connection implement.
#pragma once

#include <stddef.h>

// Every interface operation removes its own arguments; the exports leave that to the caller.
#define K9_CALL __stdcall
#define K9_EXPORT_CALL __cdecl

#ifdef K9SDK_BUILDING
#define K9SDK_API extern "C" __declspec(dllexport)
#else
#define K9SDK_API extern "C" __declspec(dllimport)
#endif

// The three operations every object begins with. Objects made by the library count references:
// they start at 0 and the caller's first AddRef takes its reference; the Release that brings the
// count to 0 frees the object. Objects made by callers (callbacks) may count or not.
class IKnown {
public:
    // 0 and the object for the library's own interface ids, else an error and null.
    virtual unsigned long K9_CALL QueryInterface(const char* iid, IKnown** ppv) = 0;
    virtual unsigned long K9_CALL AddRef() = 0;
    virtual unsigned long K9_CALL Release() = 0;

protected:
    ~IKnown() = default;
};

// Settings read by NewConnection; later changes do not reach connections already made.
// Sections and keys: "k9sdk": "servers" ("host:port", several separated by ';' or ','),
// "send_queue_size", "login_name", "init_recv_buf_size", "init_send_buf_size", "if_error_log";
// "proxy": "proxy_type", "ip", "port", "user_name", "password"; "safe": "safe_level".
class IK9Config : public IKnown {
public:
    // 0; -1 when section or key is null or empty.
    virtual int K9_CALL SetString(const char* section, const char* key, const char* value) = 0;
    virtual int K9_CALL SetInt(const char* section, const char* key, int value) = 0;
    // The value, or defaultValue when the key was never set; the text lives as long as the
    // configuration and until the key is set again.
    virtual const char* K9_CALL GetString(const char* section, const char* key,
                                          const char* defaultValue) = 0;
    virtual int K9_CALL GetInt(const char* section, const char* key, int defaultValue) = 0;

protected:
    ~IK9Config() = default;
};

class IK9UnPacker;

// Writes one request pack (the binary pack format of the pack service). Values go row by row,
// column by column, in the order the fields were declared; each Add gives a non-negative value,
// or -1 when the column refuses the value or no pack was begun.
class IK9Packer : public IKnown {
public:
    // Starts an empty pack (a pack freed with FreeMem starts a new buffer); 0 or -1.
    virtual int K9_CALL BeginPack() = 0;
    // Type 'S' text, 'I' integer, 'C' character, 'F' double, 'R' raw bytes.
    virtual int K9_CALL AddField(const char* name, char type, int width, int scale) = 0;
    virtual int K9_CALL AddStr(const char* value) = 0;
    virtual int K9_CALL AddInt(int value) = 0;
    virtual int K9_CALL AddChar(char value) = 0;
    virtual int K9_CALL AddDouble(double value) = 0;
    virtual int K9_CALL AddRaw(const void* bytes, int length) = 0;
    virtual int K9_CALL EndPack() = 0;
    // The packed bytes after EndPack, or null; they belong to the packer until FreeMem.
    virtual void* K9_CALL GetPackBuf() = 0;
    virtual int K9_CALL GetPackLen() = 0;
    // An unpacker over a copy of the packed bytes, owned by the packer and valid until the
    // next UnPack, BeginPack, FreeMem or the packer's end; null when the pack does not open.
    virtual IK9UnPacker* K9_CALL UnPack() = 0;
    // Frees the packed bytes that GetPackBuf gave; other pointers are ignored.
    virtual void K9_CALL FreeMem(void* buffer) = 0;

protected:
    ~IK9Packer() = default;
};

// Reads an answer: record sets of typed columns, one current row at a time. A column index or
// field name that the current record set lacks reads as the empty text, 0 and length 0.
class IK9UnPacker : public IKnown {
public:
    virtual int K9_CALL GetColCount() = 0;
    virtual const char* K9_CALL GetColName(int column) = 0;
    // 'C', 'F', 'I', 'R' or 'S'.
    virtual char K9_CALL GetColType(int column) = 0;
    virtual const char* K9_CALL GetStrByIndex(int column) = 0;
    virtual char K9_CALL GetCharByIndex(int column) = 0;
    virtual double K9_CALL GetDoubleByIndex(int column) = 0;
    virtual int K9_CALL GetIntByIndex(int column) = 0;
    // The raw bytes of an 'R' column and their count in *length (0 on other columns).
    virtual const void* K9_CALL GetRawByIndex(int column, int* length) = 0;
    virtual const char* K9_CALL GetStr(const char* name) = 0;
    virtual char K9_CALL GetChar(const char* name) = 0;
    virtual double K9_CALL GetDouble(const char* name) = 0;
    virtual int K9_CALL GetInt(const char* name) = 0;
    virtual const void* K9_CALL GetRaw(const char* name, int* length) = 0;
    // Moves to the next row; on the last row it sets the end flag instead.
    virtual void K9_CALL Next() = 0;
    // 1 once Next has passed the last row (at once when the record set has no rows).
    virtual int K9_CALL IsEOF() = 0;
    virtual int K9_CALL GetDatasetCount() = 0;
    // 1 when the index names a record set, which becomes current; else 0.
    virtual int K9_CALL SetCurrentDatasetByIndex(int index) = 0;
    // The whole pack as received (the unpacker's own copy) and its length.
    virtual const void* K9_CALL GetPackBuf() = 0;
    virtual int K9_CALL GetPackLen() = 0;
    virtual int K9_CALL GetRowCount() = 0;

protected:
    ~IK9UnPacker() = default;
};

// First fields of the business record handed to OnReceivedBizEx.
struct K9_BIZ_HEAD {
    int nFunction;    // function number of the answer or push
    int nPacketType;  // K9_PACKET_ANSWER or K9_PACKET_PUSH
    int nSendHandle;  // handle of the request answered; 0 for a push
    int nResult;      // the result the callback is given
};

const int K9_PACKET_ANSWER = 0;
const int K9_PACKET_PUSH = 1;

// Results of an answer, as OnReceivedBiz, OnReceivedBizEx and ReceiveBiz report them.
const int K9_RESULT_OK = 0;             // an unpacker
const int K9_RESULT_BIZ_FAILURE = 1;    // an unpacker whose rows carry error_no and error_info
const int K9_RESULT_ERROR_TEXT = 2;     // a zero-terminated error text

class IK9Connection;

// Implemented by the owner of a connection. Every operation runs on the connection's one
// callback thread, never two at a time for one connection and never with a lock of the
// library held, so an operation may send on its connection. Each link that reports OnConnect
// reports OnClose once when it is lost; a link closed by Close or by the last Release reports
// nothing more. Pointers handed to an operation are valid only during the call (AddRef an
// unpacker to keep it). The library does not hold a reference on the callback: its owner keeps
// it alive until the connection is released.
class CCallbackInterface : public IKnown {
public:
    // The link to the server is up (before registration).
    virtual void K9_CALL OnConnect(IK9Connection* connection) = 0;
    // Not called by this library.
    virtual void K9_CALL OnSecured(IK9Connection* connection) = 0;
    // The link is registered: sending is possible from now on.
    virtual void K9_CALL OnRegister(IK9Connection* connection) = 0;
    // The link was lost.
    virtual void K9_CALL OnClose(IK9Connection* connection) = 0;
    // Not called by this library (slots kept for the interface's layout).
    virtual void K9_CALL OnSendDone(IK9Connection* connection, int sendHandle, void* reserved1,
                                    void* reserved2, int queued) = 0;
    virtual void K9_CALL ReservedA(void* a, void* b, void* c, void* d) = 0;
    virtual void K9_CALL ReservedB(void* a, void* b, void* c, void* d) = 0;
    virtual int K9_CALL ReservedC() = 0;
    virtual void K9_CALL ReservedD() = 0;
    virtual void K9_CALL ReservedE() = 0;
    virtual void K9_CALL ReservedF() = 0;
    virtual void K9_CALL ReservedG() = 0;
    // A connection made with CreateForReceive: an answer that no ReceiveBiz waits for, or a
    // push. lpUnPackerOrStr is an IK9UnPacker* for results 0 and 1, the error text for 2.
    virtual void K9_CALL OnReceivedBiz(IK9Connection* connection, int sendHandle,
                                       void* lpUnPackerOrStr, int result) = 0;
    // A connection made with Create: every answer and push. bizHead begins with the function
    // number; the unpacker stands on its first row.
    virtual void K9_CALL OnReceivedBizEx(IK9Connection* connection, int sendHandle,
                                         const K9_BIZ_HEAD* bizHead, void* lpUnPackerOrStr,
                                         int result) = 0;

protected:
    ~CCallbackInterface() = default;
};

// Status flags of a connection.
const int K9_STATUS_CONNECTED = 1;   // the link is up
const int K9_STATUS_REGISTERED = 2;  // registered: ready to send

// Error codes (negative) that the connection's operations return; GetErrorText names them.
const int K9_ERR_NOT_READY = -1;          // no registered link
const int K9_ERR_CONNECT_FAILED = -2;     // no server could be reached
const int K9_ERR_REGISTER_TIMEOUT = -3;   // connected, but not registered in time
const int K9_ERR_REGISTER_REFUSED = -4;   // the server refused the registration
const int K9_ERR_TIMEOUT = -5;            // ReceiveBiz: no answer in time
const int K9_ERR_BAD_PACK = -6;           // the packer holds no finished pack
const int K9_ERR_QUEUE_FULL = -7;         // too many requests wait to be sent
const int K9_ERR_NO_SERVER = -8;          // no usable "servers" setting
const int K9_ERR_LINK_LOST = -9;          // the link closed before the answer came
const int K9_ERR_BAD_ARGUMENT = -10;
const int K9_ERR_UNKNOWN_HANDLE = -11;    // ReceiveBiz: the handle was not sent with SendBiz
const int K9_ERR_CLOSED = -12;            // the connection is being released

// One connection to the middleware. It reconnects only when asked (Connect); sends copy the
// request at once and never block on the callback thread; every operation may be called from
// several threads and from inside callbacks.
class IK9Connection : public IKnown {
public:
    // Answers are fetched with ReceiveBiz; other answers and pushes go to OnReceivedBiz. 0.
    virtual int K9_CALL CreateForReceive(CCallbackInterface* callback) = 0;
    // Connects and registers within the time; 0 when registered (at once when it already is),
    // else an error code. OnConnect and OnRegister follow on the callback thread.
    virtual int K9_CALL Connect(unsigned int timeoutMs) = 0;
    // Closes the link; 0.
    virtual int K9_CALL Close() = 0;
    // Address of the server of the current or last link (before any link, the first configured
    // one; "" when none is configured) and its port in *port.
    virtual const char* K9_CALL GetServerAddress(int* port) = 0;
    // K9_STATUS_* flags; 0 when not connected.
    virtual int K9_CALL GetStatus() = 0;
    // Text of an error code (or of the last registration refusal for K9_ERR_REGISTER_REFUSED).
    virtual const char* K9_CALL GetErrorText(int errorCode) = 0;
    // Sends a request whose answer ReceiveBiz fetches; the send handle (above 0) or an error.
    virtual int K9_CALL SendBiz(int function, IK9Packer* packer, int reserved1, int reserved2,
                                int reserved3) = 0;
    // Waits for the answer to a SendBiz handle: K9_RESULT_OK or K9_RESULT_BIZ_FAILURE with an
    // IK9UnPacker* in *result, K9_RESULT_ERROR_TEXT with a text, or an error code (K9_ERR_TIMEOUT
    // when the time passed; the answer may still be fetched later). What *result points to stays
    // the connection's and is valid until the same thread's next ReceiveBiz on it.
    virtual int K9_CALL ReceiveBiz(int sendHandle, void** result, unsigned int timeoutMs,
                                   int reserved) = 0;
    // Sends a request whose answer comes to the callback; the send handle (above 0) or an error.
    virtual int K9_CALL SendBizMsg(int function, IK9Packer* packer, int reserved1, int reserved2,
                                   int reserved3, int reserved4, int reserved5, int reserved6) = 0;
    // Answers and pushes go to OnReceivedBizEx. 0.
    virtual int K9_CALL Create(CCallbackInterface* callback) = 0;

protected:
    ~IK9Connection() = default;
};

// Exports of k9sdk.dll. New objects start with no reference (see IKnown).
K9SDK_API int K9_EXPORT_CALL GetVersionInfo();
K9SDK_API IK9Config* K9_EXPORT_CALL NewConfig();
// Null when config is null.
K9SDK_API IK9Connection* K9_EXPORT_CALL NewConnection(IK9Config* config);
// version 1 gives the text pack format, any other value the binary format.
K9SDK_API IK9Packer* K9_EXPORT_CALL NewPacker(int version);
// An unpacker over a copy of the bytes; null when they do not open as a pack.
K9SDK_API IK9UnPacker* K9_EXPORT_CALL NewUnPacker(const void* buffer, int length);
// The text as upper-case hexadecimal of its bytes, in a buffer of the calling thread that the
// next Encode on that thread overwrites; null for a null text.
K9SDK_API const char* K9_EXPORT_CALL Encode(const char* text);
// The same into dest: the length written without the terminator, or -1 when an argument is null
// or dest is too small.
K9SDK_API int K9_EXPORT_CALL EncodeEx(const char* text, char* dest, int destSize);

// Types for binding the exports by name.
typedef int(K9_EXPORT_CALL* K9GetVersionInfoFunction)();
typedef IK9Config*(K9_EXPORT_CALL* K9NewConfigFunction)();
typedef IK9Connection*(K9_EXPORT_CALL* K9NewConnectionFunction)(IK9Config*);
typedef IK9Packer*(K9_EXPORT_CALL* K9NewPackerFunction)(int);
typedef IK9UnPacker*(K9_EXPORT_CALL* K9NewUnPackerFunction)(const void*, int);
typedef const char*(K9_EXPORT_CALL* K9EncodeFunction)(const char*);
typedef int(K9_EXPORT_CALL* K9EncodeExFunction)(const char*, char*, int);
