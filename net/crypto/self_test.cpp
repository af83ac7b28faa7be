// The crypto layer's self-test: published known answers for each primitive and
// the behaviour of the key agreement.
#include <cstring>
#include <string>
#include <vector>

#include "net/crypto/crypto.h"

namespace vesk::net::crypto {

namespace {

// One scalar multiplication. All three fields are 64 hex digits, giving the 32 bytes that x25519
// reads or writes; scalars and u-coordinates are little-endian, so the point 9 is written "09"
// followed by zeros.
struct X25519Case {
  const char* scalar;
  const char* point;
  const char* result;
};
// One run of the direct map: 32 input bytes and the u-coordinate they must give, both in hex and
// little-endian.
struct ElligatorCase {
  const char* input;
  const char* point;
};
// One hash. An empty key selects unkeyed hashing, and the length of the digest string decides how
// many bytes blake2bAnswers asks for.
struct Blake2bCase {
  const char* message;
  const char* key;
  const char* digest;
};
// One sealing. The expected output has the tag in front, while Aead::seal writes it behind the
// ciphertext, so aeadFailures compares the two parts crosswise. A new row must keep this order.
struct AeadCase {
  const char* key;
  const char* nonce;
  const char* ad;
  const char* plain;
  const char* tagAndCipher;  // the 16-byte tag followed by the ciphertext
};

// RFC 7748 (its two function vectors, the Diffie-Hellman pair and the first
// iteration) and further published vectors, two of them with an all-zero result.
const X25519Case kX25519[] = {
    {"a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4",
     "e6db6867583030db3594c1a424b15f7c726624ec26b3353b10a903a6d0ab1c4c",
     "c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552"},
    {"4b66e9d4d1b4673c5ad22691957d6af5c11b6421e0ea01d42ca4169e7918ba0d",
     "e5210f12786811d3f4b7959d0538ae2c31dbe7106fc03c3efc4cd549c715a493",
     "95cbde9476e8907d7aade45cb4b873f88b595a68799fa152e6f8f7647aac7957"},
    {"77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a",
     "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f",
     "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742"},
    {"5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb",
     "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a",
     "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742"},
    {"0900000000000000000000000000000000000000000000000000000000000000",
     "0900000000000000000000000000000000000000000000000000000000000000",
     "422c8e7a6227d7bca1350b3e2bb7279f7897b87bb6854b783c60e80311ae3079"},
    {"c8a9d5a91091ad851c668b0736c1c9a02936c0d3ad62670858088047ba057475",
     "504a36999f489cd2fdbc08baff3d88fa00569ba986cba22548ffde80f9806829",
     "436a2c040cf45fea9b29a0cb81b1f41458f863d0d61b453d0a982720d6d61320"},
    {"d85d8c061a50804ac488ad774ac716c3f5ba714b2712e048491379a500211958",
     "63aa40c6e38346c5caf23a6df0a5e6c80889a08647e551b3563449befcfc9733",
     "279df67a7c4611db4708a0e8282b195e5ac0ed6f4b2f292c6fbd0acac30d1332"},
    {"c8b45bfd32e55325d9fd648cb302848039000b390e44d521e58aab3b29a6964b",
     "0f83c36fded9d32fadf4efa3ae93a90bb5cfa66893bc412c43fa7287dbb99779",
     "4bc7e01e7d83d6cf67632bf90033487a5fc29eba5328890ea7b1026d23b9a45f"},
    {"f876e34bcbe1f47fbc0fddfd7c1e1aa53d57bfe0f66d243067b424bb6210be51",
     "0b8211a2b6049097f6871c6c052d3c5fc1ba17da9e32ae458403b05bb283092a",
     "119d37ed4b109cbd6418b1f28dea83c836c844715cdf98a3a8c362191debd514"},
    {"88227494038f2bb811d47805bcdf04a2ac585ada7f2f23389bfd4658f9ddd45e",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000"},
    {"48232e8972b61c7e61930eb9450b5070eae1c670475685541f0476217e48184f",
     "0100000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000"},
};

// Each input ends in a byte below 0x40, so its top two bits are already clear and the whole string
// takes part in the map.
const ElligatorCase kElligatorMap[] = {
    {"d3c41ec20dbe9fc33ccc14823d898066f433a892994ffbcc921e9f5ace519d02",
     "170a436471aaa00d817436197fde47fa3320aa040b48d1d2a9f155e15ce3975e"},
    {"e03a05ebde6ca000cdc5c539bf48a1d08222483b87693046e00a411a8d93dd34",
     "b8e22e654ae391c44be4760a30d13950651d454c7ec71f0bdf7c5669bb22b564"},
    {"ec3afb86e23aff9a05c54b4274abb5daf77ad956b5a4a38caf7529866e5f5a3e",
     "c1f0588b07c7624ff31b1465354d7a55eee0ce4302f4d91fa88236cfd808501f"},
    {"4bdb87edb62cc3b3bf55ff767ac7e3c801c7954d2b5c03d3a26811dd6a8ad929",
     "9208e81f3ae66b2cae22b4e0f25ca380ad211a5d44284dc1b741401f0decf964"},
    {"b41d9ff0d16193a77fb6d68f5fe9d2dc3f8c722a4511ec3e95a184db3aebe617",
     "e5bd8597bf26ef88a9e759495fa74288822ffc2ab77dc344d7641b8fb543fc56"},
    {"9a8871e5d563da6919f1f24a91c2cad92ed02412ab1aa8b321d1a84459bb8e2a",
     "68df2c7c319d39ea9c0fa1e53da178cb5668989f2657f6d25bdda489da83ea16"},
    {"82a4c02a4d8041d5f8899c126bd3889fcff3d5cd63ee8e70bbd64b585fade926",
     "bb963159d8ecc37772b0cf00d9ca0ed37a76d9b306a6f8f64ebefc8f861d5f5b"},
    {"02712da5a7ed5c4ad4117eff95b84cad5b76e67f7dfbcab69215295a7aac4228",
     "d7c1d9ee82b24eac542594a44c6f6653c9a8e19918d612f27f99351b30b8d864"},
    {"140b05608cf89a4c4cb822f59ba8b25b300e9a36108d21e5c26a03240b5b2a31",
     "058070e8efd599be224ba79dc4ee86823c41c14d89e651a7cd968293753f151a"},
    {"ab98be98602474dedc91d15346bcb65bb833dd75518871f70bd26e5bfe712931",
     "215524de571c221e08edb912dbe9d9c386d971e4239835ad155de6fa1ff82f28"},
    {"538155639021f156812c473ed3abff75063fc4bc5e1e78ecf7f1f7fed8594a33",
     "d47e10faef70170b6a3ba0ae4727ba6cb86f16f29a7e7747084310a0f466933f"},
    {"d261f7d0d6ce68b6d698c4c61d54ec301dfc94e99b5f47df34a3def8e6568233",
     "ce674898f882e57c6cdb41a58171cd75233a082def385ef326e35e99e1c1102d"},
    {"6cbb36ab7acb90459bd526f6177bc20c49cdcecb156a14a1f65924c7c219211f",
     "119a846d3fd2387621eb3e22bfa95eb7ee3abfda1cf5466ba9401ba08de0152b"},
    {"664498366a736b04bc592cf18b8ac7bf94b7fcb985d4b77252844e2eeeb4811f",
     "64a92a41815b38eb01e4f6e9aee7e34fa2f8d221e9da0502af542c3c203d262a"},
    {"11bef745f0f627555fa65787043ea5231e057fc3bb2afc1903b13f88b494cb00",
     "94ce42fb8d978dae1d353ad166b2b5ed24b6967bc0ea90f792f49b841952b844"},
    {"dbe6aa62ba71ccef606f3cea913ee21b1c98f46c1a9b4ee33c843cba7cea4127",
     "2a3bf5765ba945c5c7df871cecfc7374e0b655260f5eb0553e5901442cfca879"},
};

// The first row is unkeyed with a 16-byte message. The others use the 64-byte key 00 to 3F and
// messages counting up from 00, with lengths of 0, 1, 2, 3, 63, 64, 65, 127, 128, 129 and 224
// bytes. BLAKE2b compresses 128-byte blocks, so 127, 128 and 129 fall just below, on and just
// above a block boundary, where buffering mistakes show.
const Blake2bCase kBlake2b[] = {
    {"48fbca32ec758a3b09ebd2a19e6d91ae",
     "",
     "6111d2b0526416d0aac7112a7003391899c7eae8615d2778f3d053d6eab255bb"
        "cc2186267a67b540e5825f6d5d950c2f36d5588b45b6a113908ad73f6da77ff8"},
    {"",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "10ebb67700b1868efb4417987acf4690ae9d972fb7a590c2f02871799aaa4786"
        "b5e996e8f0f4eb981fc214b005f42d2ff4233499391653df7aefcbc13fc51568"},
    {"00",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "961f6dd1e4dd30f63901690c512e78e4b45e4742ed197c3c5e45c549fd25f2e4"
        "187b0bc9fe30492b16b0d0bc4ef9b0f34c7003fac09a5ef1532e69430234cebd"},
    {"0001",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "da2cfbe2d8409a0f38026113884f84b50156371ae304c4430173d08a99d9fb1b"
        "983164a3770706d537f49e0c916d9f32b95cc37a95b99d857436f0232c88a965"},
    {"000102",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "33d0825dddf7ada99b0e7e307104ad07ca9cfd9692214f1561356315e784f3e5"
        "a17e364ae9dbb14cb2036df932b77f4b292761365fb328de7afdc6d8998f5fc1"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "bd965bf31e87d70327536f2a341cebc4768eca275fa05ef98f7f1b71a0351298"
        "de006fba73fe6733ed01d75801b4a928e54231b38e38c562b2e33ea1284992fa"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "65676d800617972fbd87e4b9514e1c67402b7a331096d3bfac22f1abb95374ab"
        "c942f16e9ab0ead33b87c91968a6e509e119ff07787b3ef483e1dcdccf6e3022"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"
        "40",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "939fa189699c5d2c81ddd1ffc1fa207c970b6a3685bb29ce1d3e99d42f2f7442"
        "da53e95a72907314f4588399a3ff5b0a92beb3f6be2694f9f86ecf2952d5b41c"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"
        "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f"
        "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "76d2d819c92bce55fa8e092ab1bf9b9eab237a25267986cacf2b8ee14d214d73"
        "0dc9a5aa2d7b596e86a1fd8fa0804c77402d2fcd45083688b218b1cdfa0dcbcb"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"
        "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f"
        "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "72065ee4dd91c2d8509fa1fc28a37c7fc9fa7d5b3f8ad3d0d7a25626b57b1b44"
        "788d4caf806290425f9890a3a2a35a905ab4b37acfd0da6e4517b2525c9651e4"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"
        "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f"
        "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f"
        "80",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "64475dfe7600d7171bea0b394e27c9b00d8e74dd1e416a79473682ad3dfdbb70"
        "6631558055cfc8a40e07bd015a4540dcdea15883cbbf31412df1de1cd4152b91"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"
        "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f"
        "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f"
        "808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f"
        "a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebf"
        "c0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedf",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
        "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
     "f63d88122877ec30b8c8b00d22e89000a966426112bd44166e2f525b769ccbe9"
        "b286d437a0129130dde1a86c43e04bedb594e671d98283afe64ce331de9828fd"},
};

// The plaintexts are 0, 1, 63, 64 and 65 bytes long, around ChaCha20's 64-byte block, and then 16
// bytes in the remaining rows. The last four rows carry associated data of 1, 15, 16 and 17 bytes,
// around Poly1305's 16-byte block, which exercises the padding between associated data and
// ciphertext.
const AeadCase kAead[] = {
    {"e4e4c4054fe35a75d9c0f679ad8770d8227e68e4c1e68ce67ee88e6be251a207",
     "48b3753cff3a6d990163e6b60da1e4e5d6a2df78c16c96a5",
     "",
     "",
     "b5ed4c7e63a144f105dbe2b039c7e805"},
    {"8019e8999c815c5723dbfbde05e6c71f118afc0dedb5b9f8dea398b2d764bca6",
     "8dfc023a9821939d389e38a072cf1b413bb1517c3fe83abe",
     "",
     "86",
     "374190382975907a68e8a341faa0772aa0"},
    {"f999b20ab4769eb1d01c057c5295ed042b4536561dce32478b113adb5b605cac",
     "75bcfcacb5e3e811b78e72e398fdd118bf04c6a7ed0756a3",
     "",
     "6862df6d2458d6c74739a0ad2169b9c89edd74e16fbcecc748c25dc338041fc3"
        "4af0f1bda20eaf3fff7b372aa801eb98a1298bc61028073750831c8cb43cd6",
     "9ef6887763d27d843103a44f9b2427e70769050e09c5a6453280159a6eef522b"
        "f4540e3d559aeaace7b339c98520921d380faf3c64b2593792b2a7d53d42ed73"
        "8df4a729d618649a190338bc41e4a5"},
    {"9d6d200005ee72c3bc3e4ae3badfd79adfe46b2ae1045f78382e04c969df1a2d",
     "6a963a79c58401770a383248b5d70bb4adedcbe520fed634",
     "",
     "34342cbec07364c54d1e407e282ef08edbfdbde936c9d42df58ae15889f5c939"
        "a3087eaeac1f2a58e2c2763d01b55744c4a65f4db93adff0078c63f090fb607a",
     "01c2a664d680021a34b1353258d2a8d16773c68db39d8c0de0dce962a5f0ddc1"
        "3f78a1a6fa74cf500e78820c19252c4a2a1ecf987de69651a31bb390f3319ad6"
        "58e136a56e0a0140cef60e9af8ad7392"},
    {"1bf32e7c679a3187e22a635d301ce98ad000ca301049f2e891e403250c3358fc",
     "2030b227bb96e93b88f419afe9f9d660e013761228051ec5",
     "",
     "c23a0ecbb7b48dbba63672d582bb83d92249800324cbc9a6e5b37d36887e7c79"
        "093f58ef8f1a001585321bfee1714260dd6130cc768d20b14d3850f0eec0f8f3"
        "49",
     "d00030016722e4e1c20592a0f643bbe63cfa22b937430eaca5058f19cc86f452"
        "69785e8a6fb2247b1beb510ac1b3b5d8ddf42eb175c95c9d0d9603189f8f41c8"
        "50c875a2f9ab9451f418f1c102e64d5fe0"},
    {"7176c58965b74a56c52b3151bb8a149cf4f82158d57c823f3a90c6b427912226",
     "ff604d9abee1fb8c8d35530a0cd5808e53e308ac580f7318",
     "",
     "6477fbb05c7c35956c3c0c5f342355fa",
     "cb399b45596ac537bdb1cae9d439e26ba530343ebb3bebb73a238af37efe26fc"},
    {"543894006b73f3d70fc04b15d0c2a5dfa650be5044fb5061811b866be7f9d623",
     "fcb077ee19421610aeb263c57faef00662d424c07a7aa500",
     "50",
     "ab2911b42074414e387d7247fa505548",
     "edeb2fdf5d7d9bf5d638973886aaf2b1ee4fc2a15ebc04c8a6339b1c3344ece0"},
    {"62d3d607d6bf63c6760b802483b0e3aaa9dd4f79c6c5e93e6b51da45018c6bde",
     "108f81f9abfa23640b83cfe3fed34bcf6640bf0baf647daf",
     "e9bc99acee972b5a152efa3e69e50f",
     "3786aca4c6b7e224163ea928771fde37",
     "bbab31c2ba755007513a20995cc9d43998f7d9395a83284ddf4348ecb4830859"},
    {"c2f8b252a18a29c44dbfbb62cbe6c3dfd4db55378734d8110b8f20f1d1ada6dd",
     "d4da48fb09c06580eb46bbc5ca62bfab40b184271b73b710",
     "d40cb63435042c9b526d1e5c3a77bfc5",
     "11dd1e876f527d81ec81df06c7e426b7",
     "c5023859611cf67a39bffa690d2f839429b23f99a17ec58e5d43b3e1eefc35c3"},
    {"820032e031949f1e97e8ad5eb5a75cc805900850969de48e74267873d65e0d67",
     "482d1c6f9a22450bff02814b8626a89534495c3bc3c8897a",
     "096fbc2f9e50fda78ee3c8b0fb60231ae5",
     "01ee35b10ac1efa06855ef67ece02508",
     "0e9772515b51f4e6fa8195611dfafa65146bc05c66f1e8e0be1f1678a1e101d9"},
};

// Two hex digits a byte; an odd trailing digit is ignored.
std::vector<uint8_t> hexBytes(const char* text) {
  // '7' gives 55 - 48 = 7; 'B' is first lowered to 'b' by the 0x20 bit and gives 98 - 97 + 10 =
  // 11. Characters are not validated, so the tables must hold nothing but hex digits.
  auto nibble = [](char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
  };
  std::vector<uint8_t> out;
  // "e4" becomes 14 << 4 | 4 = 0xE4. Testing text[i] first means text[i + 1] is at worst the
  // terminator. An empty string gives an empty vector, whose data() may be null.
  for (size_t i = 0; text[i] && text[i + 1]; i += 2)
    out.push_back(uint8_t(nibble(text[i]) << 4 | nibble(text[i + 1])));
  return out;
}

// memcmp that allows empty (and then null) buffers.
bool same(const uint8_t* a, const uint8_t* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

// Only the length of the result is checked; scalar and point go to x25519 as bare pointers, so a
// row with fewer than 64 digits there would be read past its end. The two rows with a zero result
// cover the path where libsodium reports failure and x25519 must still write 32 zero bytes.
bool x25519Answers() {
  bool ok = true;
  for (const X25519Case& c : kX25519) {
    const auto scalar = hexBytes(c.scalar), point = hexBytes(c.point), want = hexBytes(c.result);
    uint8_t got[32];
    x25519(got, scalar.data(), point.data());
    ok = ok && want.size() == 32 && std::memcmp(got, want.data(), 32) == 0;
  }
  return ok;
}

// These answers are what pins the map down. The agreement checks in selfTest could pass with a
// wrong map, since both sides would compute the same wrong generator and still reach equal keys.
bool elligatorAnswers() {
  bool ok = true;
  for (const ElligatorCase& c : kElligatorMap) {
    const auto input = hexBytes(c.input), want = hexBytes(c.point);
    uint8_t got[32];
    elligatorMap(got, input.data());
    ok = ok && want.size() == 32 && std::memcmp(got, want.data(), 32) == 0;
  }
  return ok;
}

bool blake2bAnswers() {
  bool ok = true;
  for (const Blake2bCase& c : kBlake2b) {
    const auto msg = hexBytes(c.message), key = hexBytes(c.key), want = hexBytes(c.digest);
    // An empty digest would ask for zero output bytes, outside the 1 to 64 that blake2b takes, so
    // such a row counts as a failure and is not hashed.
    if (want.empty()) {
      ok = false;
      continue;
    }
    std::vector<uint8_t> got(want.size());
    blake2b(got.data(), got.size(), key.data(), key.size(), msg.data(), msg.size());
    ok = ok && got == want;
  }
  return ok;
}

// Known answers, round trips and tampering; returns the number of failures.
int aeadFailures() {
  int failures = 0;
  for (const AeadCase& c : kAead) {
    const auto key = hexBytes(c.key), nonce = hexBytes(c.nonce), plain = hexBytes(c.plain),
               want = hexBytes(c.tagAndCipher);
    auto ad = hexBytes(c.ad);
    // seal and open read 32 key bytes and 24 nonce bytes through bare pointers, and the comparison
    // below indexes want by the plaintext length. A malformed row is therefore counted as a
    // failure and skipped before any of that happens.
    if (key.size() != kKeyBytes || nonce.size() != kNonceBytes ||
        want.size() != plain.size() + kTagBytes) {
      ++failures;
      continue;
    }
    auto aead = makeAead(key.data());
    // opened has one spare byte so that its pointer is not null for the empty plaintext; libsodium
    // takes a null output to mean "verify only". sealed holds at least the 16 tag bytes in any
    // case.
    std::vector<uint8_t> sealed(plain.size() + kTagBytes), opened(plain.size() + 1);
    aead->seal(nonce.data(), ad.data(), ad.size(), plain.data(), plain.size(), sealed.data());
    // For the row with a 1-byte plaintext, sealed[0] must equal want[16], the ciphertext A0, and
    // sealed[1] to sealed[16] must equal want[0] to want[15], the tag.
    if (!same(sealed.data(), want.data() + kTagBytes, plain.size()) ||
        !same(sealed.data() + plain.size(), want.data(), kTagBytes))
      ++failures;
    if (!aead->open(nonce.data(), ad.data(), ad.size(), sealed.data(), sealed.size(), opened.data()) ||
        !same(opened.data(), plain.data(), plain.size()))
      ++failures;
    // Flips one bit in every seventh byte and expects a refusal. With 17 sealed bytes the
    // positions are 0, 7 and 14: the first is in the ciphertext, the others in the tag. The second
    // XOR restores the byte, so just one byte is wrong at a time and the next step starts from a
    // valid message.
    for (size_t i = 0; i < sealed.size(); i += 7) {
      sealed[i] ^= 0x10;
      if (aead->open(nonce.data(), ad.data(), ad.size(), sealed.data(), sealed.size(), opened.data()))
        ++failures;
      sealed[i] ^= 0x10;
    }
    // The associated data is not part of sealed, yet the tag covers it, so changing it must fail
    // as well. It is not restored because this is the row's last use of it; rows without
    // associated data have nothing to flip.
    if (!ad.empty()) {
      ad[0] ^= 1;
      if (aead->open(nonce.data(), ad.data(), ad.size(), sealed.data(), sealed.size(), opened.data()))
        ++failures;
    }
  }
  return failures;
}

// Key material with the outcome of deriving it. Two failed derivations both hold zeros, so
// equality also demands ok on both sides; otherwise a pair of failures would pass as agreement.
// Each copy wipes its own bytes when destroyed.
struct Keys {
  bool ok = false;
  uint8_t bytes[kKeyMaterialBytes] = {};
  ~Keys() { wipe(bytes, sizeof bytes); }
  bool operator==(const Keys& o) const { return ok && o.ok && std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};

// Takes only the public key from peer, as a real other side would send it. derive leaves self's
// secret unchanged, so the same object can serve several derivations. The transcript is hashed
// without its terminator.
Keys deriveWith(Cpace& self, const Cpace& peer, const char* transcript) {
  Keys k;
  k.ok = self.derive(peer.publicKey(), transcript, std::strlen(transcript), k.bytes);
  return k;
}

}  // namespace

int selfTest(void (*report)(bool ok, const char* text)) {
  int failures = 0;
  // Counts and reports one check. The text lives only for the duration of the call, so a report
  // function that wants to keep it must copy it.
  auto check = [&](bool ok, const std::string& text) {
    if (!ok) ++failures;
    if (report) report(ok, text.c_str());
  };
  // The table is taken by reference, so its type keeps the array length and the reported number
  // follows when rows are added.
  auto count = [](const auto& table) { return std::to_string(std::size(table)); };

  check(x25519Answers(),
        "X25519: " + count(kX25519) + " known answers (RFC 7748 and Monocypher's vectors)");
  check(elligatorAnswers(),
        "Elligator 2 (crypto_elligator_map): " + count(kElligatorMap) + " known answers");
  check(blake2bAnswers(), "BLAKE2b: " + count(kBlake2b) + " known answers");
  // However many AEAD cases fail, they add one to the result, since selfTest counts checks and not
  // table rows.
  check(aeadFailures() == 0, "XChaCha20-Poly1305: " + count(kAead) +
                                 " known answers, round trips, every tampering refused");

  // a and b share password and channel, c differs in the password's last character and d in the
  // channel. Each call draws its own secret, so even a and b have different public keys. A null
  // from any of them makes all false, and the && chains then fail the checks without dereferencing
  // it.
  const auto a = makeCpace("ZQXJWVKY", 8, "test");
  const auto b = makeCpace("ZQXJWVKY", 8, "test");
  const auto c = makeCpace("ZQXJWVKP", 8, "test");
  const auto d = makeCpace("ZQXJWVKY", 8, "other");
  const bool all = a && b && c && d;
  // a multiplies b's public key by its own secret and b does the reverse. With a common generator
  // both reach the same shared point, and the same transcript then gives the same 64 bytes.
  check(all && deriveWith(*a, *b, "t") == deriveWith(*b, *a, "t"),
        "CPace: the same password gives both sides the same keys");
  // Not the plain negation of ==, which would also be true after a failed derivation; both sides
  // must have succeeded with different bytes.
  auto differ = [](const Keys& x, const Keys& y) { return x.ok && y.ok && !(x == y); };
  // derive still returns true here: it has no means of noticing that the peer started from another
  // generator. A wrong password or channel shows only in that the two sides hold different keys,
  // which is what these pairs confirm.
  check(all && differ(deriveWith(*a, *c, "t"), deriveWith(*c, *a, "t")) &&
            differ(deriveWith(*a, *d, "t"), deriveWith(*d, *a, "t")),
        "CPace: another password (or channel) gives other keys");
  // The same pair that agreed above now differs only in the transcript, so the shared point is
  // equal and the change must come from the hash.
  check(all && differ(deriveWith(*a, *b, "t"), deriveWith(*b, *a, "u")),
        "CPace: another transcript gives other keys");
  // Stays false when a could not be made, so the check fails in that case too.
  bool refused = false;
  if (a) {
    // The u-coordinates 0 and 1 are points of small order. X25519 clamps its scalar to a multiple
    // of 8, which sends both to zero whatever the secret, so derive must return false for each.
    // Setting byte 0 to 1 turns the little-endian 0 into 1.
    uint8_t lowOrder[32] = {}, out[kKeyMaterialBytes];
    refused = !a->derive(lowOrder, "t", 1, out);
    lowOrder[0] = 1;
    refused = refused && !a->derive(lowOrder, "t", 1, out);
  }
  check(refused, "CPace: a low-order public key (0, 1) is refused");
  return failures;
}

}  // namespace vesk::net::crypto
