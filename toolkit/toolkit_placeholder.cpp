// The toolkit gains its sources with the theme and navigator.
