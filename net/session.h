#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/address.h"
#include "net/crypto/crypto.h"
#include "net/udp_socket.h"
#include "net/wire.h"

namespace vesk::net {

// The channel of every key agreement and the first part of the key transcript.
inline constexpr char kChannel[] = "VESK Ossuvane netplay v10";
inline constexpr uint16_t kProtocolVersion = 22;
inline constexpr size_t kMaxSealed = 1200;
// Wrong codes one IP address may try before its hellos are refused, and
// how many addresses are remembered.
inline constexpr int kWrongCodeLimit = 20;
inline constexpr size_t kWrongCodeAddresses = 64;
// How long a handshake of the admitted PC joining again may take.
inline constexpr int64_t kRejoinWaitNs = 10'000'000'000;

// Monotonic nanoseconds.
int64_t monotonicNs();

// What a session starts from.
struct Options {
  bool host = false;
  Address address;  // host: where to bind (ip 0: any); joiner: the host
  std::string password;  // already normalised
  int lossPercent = 0;   // simulated loss of outgoing datagrams
  int delayMs = 0;       // simulated delay of outgoing datagrams
  int fuzz = 0;          // junk datagrams still to send to the peer (test)
  int seat = 0;          // a seat session's seat, 1..3
  int seats = 1;         // seats played on this PC
  bool multi = false;    // the root of a host of up to four PCs
  std::string name;
  int pcChar1 = 0, pcChar2 = 0;
  int timeout = 15;  // joiner: seconds until an unfinished handshake fails; 0 never
  uint64_t romDigest = 0;
  uint64_t pcDigest = 0;
  bool samePcFiles = false;  // host: joiners need the same PC files
  std::function<void(const std::string&)> log;
  // Sees every received datagram first; true when it consumed it.
  std::function<bool(const Address& from, const uint8_t* bytes, size_t length)> packetHook;
};

// Dropped-datagram and traffic counters.
struct Counters {
  uint64_t sent = 0, received = 0, malformed = 0, unauth = 0, replay = 0, stranger = 0, window = 0,
           refused = 0;
};

// The wrong codes tried from one IP address; a count of 0 is a free entry.
struct WrongCodes {
  uint32_t ip = 0;
  int count = 0;
};

struct RingEntry {
  int64_t frame = -1;
  Input in[2];
};
struct HashEntry {
  int64_t frame = -1;
  uint32_t hash = 0;
};
struct HashSlot {
  uint32_t frame = 0, hash = 0;
};

// One sealed UDP link between this PC and one other PC of a netplay game:
// the handshake that admits a joiner with the game's password, sealed
// datagrams with replay protection, the lockstep exchange of inputs and state
// hashes, pings, the input-log transfer and the bye. A host of up to four PCs
// has a root session that owns the socket and routes datagrams to three seat
// sessions sharing it. All of it runs on the game thread.
class Session {
 public:
  static constexpr size_t kRing = 512;
  static constexpr int64_t kNever = INT64_MIN;

  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- link and handshake
  bool start(const Options& options, std::string& error);
  bool startShared(const Options& options, Session& root, std::string& error);
  // 1 ready, 0 not yet, -1 failed (error says why).
  int handshake(Settings& out, std::string& error, int waitMs);
  bool retarget(const Address& address);
  double silentSeconds() const;
  std::string counters() const;
  void sendRoster(const RosterSeat* four);

  // --- lockstep
  void release(const Settings& settings);
  void initLockstep();
  void startAt(uint32_t frame);
  void fillRemote(uint32_t frame);
  void seedLocal(uint32_t frame, const std::vector<Input>& inputs);
  void seedFull(uint32_t frame, const std::vector<Frame>& frames);
  void submit(uint32_t frame, const Input& input);
  void submitFull(uint32_t frame, const Input full[2]);
  bool localInput(uint32_t frame, Input& out);
  bool remoteInput(uint32_t frame, Input& out) const;
  bool remoteFull(uint32_t frame, Input full[2]) const;
  bool inputs(uint32_t frame, Input both[2]);
  void frameHash(uint32_t frame, uint64_t hash);
  void setReady(uint64_t value);
  void sendReady();  // sends the ready value again
  // The peer's inputs show that it started its game: it has this PC's ready value.
  bool peerStarted() const;
  bool peerReady(uint64_t& out) const;
  void sendInputs();

  // --- pings, log, bye and the pump
  void pump(int waitMs);
  void periodic();
  void setPausedOut(uint8_t paused);
  int suggestedDelay() const;
  void bye(uint32_t frame, uint64_t hash);
  bool peerBye(uint32_t& frame, uint64_t& hash) const;
  void sendLog();

  // --- the steps behind them
  // The session that owns the socket: a seat session's root, else itself.
  Session& owner();
  const Session& owner() const;
  int64_t now();
  bool elapsed(int64_t since, int64_t ns);
  void sendRaw(const Address& to, const uint8_t* bytes, size_t length);
  void flushDelayed();
  bool sendSealed(uint8_t kind, const void* payload, size_t length);
  // Opens a sealed datagram into out (room for kMaxSealed bytes); outLength
  // is the payload's length.
  bool openSealed(crypto::Aead* key, uint32_t prefix, const uint8_t* datagram, size_t length,
                  bool checkReplay, uint8_t* out, size_t& outLength);
  bool deriveKeys(crypto::Cpace& cpace, const uint8_t* peerPublic, const uint8_t* r1,
                  const uint8_t* k1, const uint8_t* r2, const uint8_t* k2,
                  std::unique_ptr<crypto::Aead>& recv, std::unique_ptr<crypto::Aead>& send);
  void receiveAll(int waitMs);
  void handle(const Address& from, const uint8_t* bytes, size_t length);
  void handleRoot(const Address& from, const uint8_t* bytes, size_t length);
  void handleHost(const Address& from, const uint8_t* bytes, size_t length);
  void handleJoiner(const Address& from, const uint8_t* bytes, size_t length);
  void answerHello(const Address& from, const uint8_t* hello);
  void admitJoin(const Address& from, const uint8_t* datagram, size_t length);
  void sendHello();
  void sendJoin();
  // Every refusal but the first answer to a wrong code goes at most once per
  // 200 ms (the clock on the socket's owner).
  void refuse(const Address& to, uint8_t code, bool again = false);
  // A join from the address last refused gets that refusal again: true then.
  bool refuseAgain(const Address& from);
  bool helloAllowed();
  // The wrong codes tried from from's IP address (any port), and counting one
  // more; both on the socket's owner.
  int wrongCodesFrom(const Address& from) const;
  int countWrongCode(const Address& from);
  // A hello that may be the admitted PC joining again from scratch: it goes
  // to rejoinPending, a handshake of its own beside the authenticated link,
  // which it leaves as it is.
  bool rejoinHello(const Address& from, const uint8_t* hello);
  // Whether a datagram from there belongs to the rejoin handshake.
  bool forRejoin(const Address& from, uint8_t kind) const;
  void toRejoin(const Address& from, const uint8_t* bytes, size_t length);
  // The rejoin session once its joiner proved the password, else null.
  std::unique_ptr<Session> takeRejoin();
  // This fresh session goes on with the link a proven rejoin session
  // admitted, on the socket given.
  void takeLink(Session& proven, UdpSocket&& own);
  void handlePayload(uint8_t kind, const uint8_t* payload, size_t length);
  void receiveSettings(const uint8_t* payload, size_t length);
  void receiveInputs(const uint8_t* payload, size_t length);
  void handleTimedPayload(uint8_t kind, const uint8_t* payload, size_t length);
  void recordDesync(uint32_t frame, uint32_t ours, uint32_t theirs);
  void fuzz();
  void log(const std::string& line) const;

  // --- link state
  Options options;
  std::function<int64_t()> clock = monotonicNs;  // read through the socket's owner
  UdpSocket socket;
  Address peer;
  bool connected = false;
  bool taken = false;
  bool multiPc = false;
  int mySeat = 1;
  int clientSeats = 1;
  Session* parent = nullptr;
  Session* children[3] = {nullptr, nullptr, nullptr};
  int peerSeats = 1, peerChar1 = 0, peerChar2 = 0;
  std::string peerName;
  std::string error;
  bool helloAnswered = false;
  // host: the admitted PC joined again on rejoinPending and proved the
  // password there; the driver renews the link with it.
  bool rejoinSeen = false;
  std::unique_ptr<Session> rejoinPending;
  bool rejoining = false;  // this is a rejoin session
  std::array<WrongCodes, kWrongCodeAddresses> wrongCodes{};  // on the socket's owner
  std::unique_ptr<crypto::Cpace> cpace;
  uint8_t myRandom[16] = {};
  uint8_t joinerRandom[16] = {};
  uint8_t reply[71] = {};
  int replyLength = 0;
  Address pending;
  bool replyCached = false;
  Address refusedAt;
  uint8_t refusedCode = 0;
  std::unique_ptr<crypto::Aead> pendingRecv, pendingSend, recvKey, sendKey;
  uint32_t sendPrefix = 0, recvPrefix = 0;
  uint64_t sendCounter = 0;
  uint64_t recvHighest = 0, recvWindow = 0;
  Counters counts;
  int64_t startedAt = 0;
  int64_t handshakeSentAt = kNever;
  int64_t authRecvAt = kNever;
  int64_t refusedSentAt = kNever;  // on the socket's owner
  int64_t helloWindowAt = kNever;  // on the socket's owner
  int helloCount = 0;              // on the socket's owner
  struct Delayed {
    int64_t due;
    Address to;
    std::vector<uint8_t> bytes;
  };
  std::deque<Delayed> delayed;
  uint64_t rng = 0x9E3779B97F4A7C15ull;
  std::vector<std::vector<uint8_t>> kept;

  // --- lockstep state
  uint8_t inputDelay = 3;
  uint16_t hashEvery = 1;
  int seatsPerPc = 1;
  uint32_t firstFrame = 0;
  std::array<RingEntry, kRing> localRing, remoteRing;
  int64_t lastLocal = -1, peerAcked = -1, lastRemote = -1;
  uint32_t frameMark = 0;
  std::array<HashEntry, kRing> localHashes, remoteHashes;
  HashSlot hashQueue[16];
  int hashQueueSize = 0;
  bool desync = false;
  uint32_t desyncFrame = 0, ourHash = 0, peerHash = 0;
  uint32_t hashesCompared = 0;
  Settings settings;
  bool settingsKnown = false;
  std::vector<uint8_t> released;
  bool readySet = false;
  uint64_t ready = 0;
  bool peerActive = false;
  uint64_t peerReadyValue = 0;

  // --- pings, log and bye
  double rttMs = 0, rttLastMs = 0;
  int rttSamples = 0;
  uint8_t pausedOut = 0, peerPaused = 0;
  std::vector<uint8_t> logBuffer;
  uint32_t logAcked = 0, logReceived = 0;
  std::vector<uint8_t> logChunks;
  bool logAckDue = false;  // joiner: a chunk arrived since the last acknowledgement
  bool byeArmed = false;
  uint32_t byeFrame = 0;
  uint64_t byeHash = 0;
  int byeSends = 0;
  bool peerByeSeen = false;
  uint32_t peerByeFrame = 0;
  uint64_t peerByeHash = 0;
  RosterSeat roster[4];
  bool rosterKnown = false;
  int64_t pingAt = kNever, logAt = kNever, byeAt = kNever, settingsResentAt = kNever,
          readySentAt = kNever, inputsSentAt = kNever;
};

// The joiner's text for a refusal code.
std::string refusalText(uint8_t code);
// A data refusal (codes 5 to 8) as the joiner reads it or as the host logs it.
std::string dataRefusal(uint8_t code, bool joinerSide);

}  // namespace vesk::net
