/*
 * Owns one ODBC handle of a fixed type. Moving transfers both the handle and the connected flag
 * and leaves the source empty, so the source frees nothing. SetConnected must follow a successful
 * connect so that Free disconnects before freeing.
 */
#pragma once
// One ODBC handle, freed when its owner goes. A connection handle that was
// connected is disconnected first.
#include <sql.h>
#include <sqlext.h>

#include <utility>

class TZelODBCHandle {
public:
    explicit TZelODBCHandle(SQLSMALLINT type) : mType(type) {}
    ~TZelODBCHandle() { Free(); }
    TZelODBCHandle(TZelODBCHandle&& other) noexcept
        : mType(other.mType), mHandle(std::exchange(other.mHandle, SQLHANDLE(nullptr))),
          mConnected(std::exchange(other.mConnected, false)) {}
    TZelODBCHandle& operator=(TZelODBCHandle&& other) noexcept {
        if (this != &other) {
            // Any handle held here is released before the other's is taken over.
            Free();
            mType = other.mType;
            mHandle = std::exchange(other.mHandle, SQLHANDLE(nullptr));
            mConnected = std::exchange(other.mConnected, false);
        }
        return *this;
    }
    TZelODBCHandle(const TZelODBCHandle&) = delete;
    TZelODBCHandle& operator=(const TZelODBCHandle&) = delete;

    // Allocates a new handle under parent (SQL_NULL_HANDLE for an environment).
    SQLRETURN Allocate(SQLHANDLE parent) {
        // A handle already held is freed first, so reallocating does not leak it.
        Free();
        return SQLAllocHandle(mType, parent, &mHandle);
    }
    void Free() {
        if (mHandle == SQL_NULL_HANDLE) return;
        // ODBC refuses to free a connection handle that is still connected, so a connected handle
        // is disconnected first.
        if (mConnected) SQLDisconnect(mHandle);
        SQLFreeHandle(mType, mHandle);
        mHandle = SQL_NULL_HANDLE;
        mConnected = false;
    }
    void SetConnected() { mConnected = true; }

    SQLHANDLE Get() const { return mHandle; }
    explicit operator bool() const { return mHandle != SQL_NULL_HANDLE; }

private:
    SQLSMALLINT mType;
    SQLHANDLE mHandle = SQL_NULL_HANDLE;
    bool mConnected = false;
};
