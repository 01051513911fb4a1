/*
 * Hashes passwords into libsodium's Argon2id string form and checks typed passwords against stored
 * values. The library is initialised lazily, once per process.
 */
#include "common/password.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void ensureSodium()
{
    // The static runs sodium_init on the first call only. A failed result is kept, so every later
    // call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium 初始化失败");
}

}  // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("密码加密失败（内存不足）");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$")) ||
           stored.startsWith(QLatin1String("$argon2i$"));
}

bool verifyPassword(const QString& stored, const QString& typed)
{
    // A stored value without an Argon2 prefix is compared directly with the typed text. Only
    // recognised hashes go to crypto_pwhash_str_verify.
    if (!isPasswordHash(stored)) return stored == typed;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}
